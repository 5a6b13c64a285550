#include "settings/forms/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "settings/WindowPos.h"

namespace settings::forms {

TWindowPos WindowBounds(const QWidget& window, int extra) {
  const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
  const bool full = window.isMaximized() || window.isFullScreen();
  const QRect inside = full ? window.normalGeometry() : window.geometry();
  const QPoint corner = inside.topLeft() - frameOffset;
  TWindowPos pos{corner.x(), corner.y(), inside.width(), inside.height(), extra};
  if (const QScreen* screen = window.screen()) {
    const QSize max = screen->availableGeometry().size();
    pos = UnmaximizedPos(pos, max.width(), max.height());
  }
  return pos;
}

bool PlaceWindow(QWidget& window, const TWindowPos& pos) {
  std::vector<TScreenRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->availableGeometry();
    screens.push_back({r.left(), r.top(), r.width(), r.height()});
  }
  if (pos.width <= 0 || pos.height <= 0 || !WindowPosOnScreen(pos, screens)) return false;
  // The record holds where the frame's corner was and the size inside the frame:
  // setGeometry would put the inside at the corner, and the window manager then moves the
  // window down by its title bar at every start.
  window.move(pos.left, pos.top);
  window.resize(pos.width, pos.height);
  return true;
}

std::optional<int> RestoreWindowPos(QWidget& window, const QString& valueName,
                                    const SettingsStore& store) {
  std::optional<TWindowPos> pos = ReadWindowPos(store, valueName);
  if (!pos) return std::nullopt;
  PlaceWindow(window, *pos);
  window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  return pos->extra;
}

bool StoreWindowPos(const QWidget& window, const QString& valueName, int extra,
                    SettingsStore& store) {
  // A window never shown in this run has no place of its own (the user list made hidden):
  // the stored one stays.
  if (!window.windowHandle()) return true;
  return WriteWindowPos(store, valueName, WindowBounds(window, extra));
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen || window.isMaximized() || window.isFullScreen()) return;
  const QRect avail = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  const QSize margins = frame.size() - window.size();
  const QSize size = window.size().boundedTo(avail.size() - margins);
  if (size != window.size()) window.resize(size);
  const QSize outer = size + margins;
  // QRect::right() is left + width - 1, hence the + 1: a free area 1920 wide from 0 and a frame
  // 800 wide allow 0 to 1120. The bounded size keeps the upper limit from falling below the lower,
  // as std::clamp requires.
  const int left = std::clamp(frame.left(), avail.left(), avail.right() + 1 - outer.width());
  const int top = std::clamp(frame.top(), avail.top(), avail.bottom() + 1 - outer.height());
  if (left != frame.left() || top != frame.top()) window.move(left, top);
}

}  // namespace settings::forms
