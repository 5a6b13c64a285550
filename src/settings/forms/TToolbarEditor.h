#pragma once
// "Customize Toolbar": the toolbar layout as a list the user rearranges. Entries before
// "Unused Buttons" are the toolbar's, in order; an unused button is added by placing it
// with the mouse or SPACE (ESC cancels). Each change goes into the settings at once.
#include <QGroupBox>
#include <QIcon>
#include <functional>

#include "settings/TSettings.h"
#include "settings/ToolbarLayout.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace settings::forms {

// How a toolbar button looks in the editor: its picture and its hint.
struct TButtonFace {
  QIcon icon;
  QString hint;
};
using TButtonFaces = std::function<TButtonFace(const TToolbarButtonDef&)>;

class TToolbarEditor : public QGroupBox {
  Q_OBJECT
 public:
  // `changed` runs after every change the user makes.
  TToolbarEditor(TSettings& settings, std::function<void()> changed, QWidget* parent = nullptr);

  // The buttons' pictures and hints (the main window's); without them, their names.
  void SetFaces(TButtonFaces faces);
  // The layout from the settings, its first entry selected; placement mode is left alone.
  void Load();
  const TToolbarLayout& Layout() const { return layout_; }
  int Selected() const;

  bool Placing() const { return placing_ >= 0; }
  void EndPlacement();

  QListWidget* ToolbarBox = nullptr;
  QPushButton *ToolbarUp = nullptr, *ToolbarDown = nullptr, *ToolbarFunction = nullptr,
              *ToolbarAddSep = nullptr, *ToolbarReset = nullptr;
  QLabel* ToolbarAddLabel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill(int select);
  void RefreshButtons();
  // The edited layout goes into the settings; `select` is selected afterwards.
  void Commit(int select);
  void Function();
  void PlaceAt(int index);
  TButtonFace FaceOf(int code) const;

  TSettings& s_;
  std::function<void()> changed_;
  TButtonFaces faces_;
  TToolbarLayout layout_;
  int placing_ = -1;  // the index of the button being placed
};

}  // namespace settings::forms
