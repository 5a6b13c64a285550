#pragma once
// A bar above the panes that tells something and offers answers without asking modally:
// an icon, a text and a row of buttons, in the colours of a tooltip.
#include <QFrame>
#include <QStyle>

class QLabel;
class QPushButton;

class TNoticeBar : public QFrame {
  Q_OBJECT
 public:
  QLabel* Text;

 protected:
  TNoticeBar(const char* name, const char* textName, QStyle::StandardPixmap icon,
             QWidget* parent);
  // A button at the end of the row.
  QPushButton* AddButton(const char* name, const QString& caption);
};
