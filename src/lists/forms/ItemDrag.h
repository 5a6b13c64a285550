#pragma once
// Drags of catalog items between this program's own lists. The drag carries only where it
// came from and a token of this run of the program; the target asks that source for its
// items, so nothing dropped from outside (another program, another run) is ever read as
// record pointers.
#include <QString>
#include <optional>

#include "mainwindow/ItemResolver.h"

class QMimeData;

namespace lists::forms {

QString ItemDragMimeType();
void SetItemDragData(QMimeData* mime, TItemSource source);
// The source of a drag from this run of the program; nothing for any other drag.
std::optional<TItemSource> ItemDragSource(const QMimeData* mime);

}  // namespace lists::forms
