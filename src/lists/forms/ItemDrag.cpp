/*
 * Labels a drag with a random token made once per run and the number of its source list, joined by
 * a colon, and accepts a drop only when both parts check out.
 */
#include "lists/forms/ItemDrag.h"

#include <QMimeData>
#include <QUuid>

namespace lists::forms {

namespace {
const QByteArray& RunToken() {
  static const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  return token;
}
}  // namespace

QString ItemDragMimeType() { return QStringLiteral("application/x-ondrak-items"); }

void SetItemDragData(QMimeData* mime, TItemSource source) {
  mime->setData(ItemDragMimeType(), RunToken() + ':' + QByteArray::number(int(source)));
}

std::optional<TItemSource> ItemDragSource(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(ItemDragMimeType())) return std::nullopt;
  const QByteArray data = mime->data(ItemDragMimeType());
  // The token consists of hex digits and hyphens, so the colon can only be the separator.
  const qsizetype colon = data.lastIndexOf(':');
  if (colon < 0 || data.left(colon) != RunToken()) return std::nullopt;
  bool ok = false;
  const int source = data.mid(colon + 1).toInt(&ok);
  // The number is checked before the cast, so callers get a value from Tree to CompareList or
  // nothing.
  if (!ok || source < int(TItemSource::Tree) || source > int(TItemSource::CompareList)) return std::nullopt;
  return TItemSource(source);
}

}  // namespace lists::forms
