#pragma once
// A list of catalog items in its four view styles (large icons, small icons, list,
// details): the details view and an icon view over the same model and the same selection,
// one of them shown. The main window's file list and every list window use it, and the
// list windows offer the styles as four toolbar buttons.
#include <QStackedWidget>
#include <array>

#include "browse/MainWindowPos.h"
#include "lists/forms/TypeAhead.h"

class QAction;
class QActionGroup;
class QListView;
class QToolBar;
class QTreeView;
class QAbstractItemView;

namespace lists::forms {

// One view style's command: its main-window action name, menu caption, hint and picture.
struct TViewStyleDef {
  browse::TViewStyle style;
  const char* mainAction;  // "MenuLargeIcon" ...
  const char* buttonName;  // "ButtonLargeIcon" ...
  const char* caption;     // "Lar&ge Icons" ...
  const char* hint;        // "Large Icons" ...
  const char* icon;        // theme name
  const char* fallback;    // the program's own picture
};
// In the order of the list windows' buttons: large icons, list, small icons, details.
const std::array<TViewStyleDef, 4>& ViewStyleDefs();
QIcon ViewStyleIcon(const TViewStyleDef& def);

class TItemViews : public QStackedWidget {
  Q_OBJECT
 public:
  // `details` is set up (model, selection mode, popup policy, drag) before; the icon view
  // takes its model, selection model and those settings.
  explicit TItemViews(QTreeView* details, QWidget* parent = nullptr);

  QTreeView* Details() const { return details_; }
  QListView* Icons() const { return icons_; }
  std::array<QAbstractItemView*, 2> Views() const;
  // The view shown now.
  QAbstractItemView* Current() const;
  bool Owns(const QObject* object) const;
  browse::TViewStyle Style() const { return style_; }
  // The focus stays in the list when it had it.
  void SetStyle(browse::TViewStyle style);

  // Typing in either view selects the line it leads to (the main window's own events
  // filters run first). Names are column 0's texts unless `NameAt` says otherwise.
  TNameAt NameAt;
  // The row typing `text` leads to from the focused line, selected and focused.
  void TypeAhead(const QString& text);

  // Four checkable buttons on `bar` ("View Large Icons" ...), the current style's down.
  void AddStyleButtons(QToolBar* bar);

 signals:
  void StyleChanged(browse::TViewStyle style);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeView* details_;
  QListView* icons_;
  browse::TViewStyle style_ = browse::vsReport;
  QActionGroup* buttons_ = nullptr;
  TTypeAhead typeAhead_;
};

}  // namespace lists::forms
