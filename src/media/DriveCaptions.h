#pragma once
// The short captions of drives under their buttons, with keyboard accelerators.
#include <QSet>
#include <QStringList>

#include "media/Drive.h"

namespace media {

// The last part of the mount point ("MY DISK" for /media/ann/MY DISK), "/" for the root.
QString DriveCaption(const TDrive& drive);

// Each caption's accelerator: its first letter not taken by an earlier caption (nor in
// `reserved`, compared without regard to case); a null QChar when every letter is taken.
QList<QChar> DriveAccelerators(const QStringList& captions, const QSet<QChar>& reserved = {});

// The caption as a label text: "&" before the accelerator, other ampersands doubled.
QString WithAccelerator(const QString& caption, QChar accelerator);

}  // namespace media
