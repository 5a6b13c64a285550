#pragma once
// Descriptions as tooltips over the lines of item lists and the tree's labels, with the
// settings' timing and font: the tip shows after a pause (a shorter one when moving from
// tip to tip) and hides after its time, when the mouse leaves the line, or on any click.
#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>

#include "settings/SettingsMeasures.h"

class QAbstractItemView;
class QLabel;

namespace browse {

class TDescriptionTips : public QObject {
  Q_OBJECT
 public:
  // The description of the item at a viewport position (empty for none) and its rectangle.
  using TextAt = std::function<QString(const QPoint& pos, QRect* rect)>;

  explicit TDescriptionTips(QObject* parent = nullptr);
  ~TDescriptionTips() override;

  void Watch(QAbstractItemView* view, TextAt textAt);
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetTiming(const settings::TTipTiming& timing) { timing_ = timing; }
  void SetFont(const QFont& font);
  void Hide();
  // The tip window while one is shown (tests look at it).
  QLabel* Tip() const;
  bool Showing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Watched {
    QPointer<QAbstractItemView> view;
    // Events are matched on the viewport alone: it still sends some while its view is
    // half destroyed, when the view must not be touched.
    const QObject* viewport;
    TextAt textAt;
  };
  void Arm(QAbstractItemView* view, const TextAt& textAt, const QPoint& pos);
  void ShowPending();

  std::vector<Watched> watched_;
  bool enabled_ = true;
  settings::TTipTiming timing_ = settings::kStandardTipTiming;
  QLabel* tip_ = nullptr;
  QTimer showTimer_, hideTimer_;
  QPointer<QAbstractItemView> pendingView_;
  QRect pendingRect_, shownRect_;
  QString pendingText_;
  QElapsedTimer lastShown_;
};

}  // namespace browse
