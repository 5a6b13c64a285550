#pragma once
// Finding the next file of a volume set or cabinet set. Names taken from an archive are
// outside input: only their file-name part counts, the file must lie beside the current
// volume and be a regular file; when the exact name is absent a name differing only in
// case is taken (sets copied from case-insensitive media).
#include <QString>
#include <QStringList>

namespace archives {

constexpr int kMaxVolumes = 999;

// Full path of the volume file `name` beside `currentVolume`, or an empty string.
QString FindVolumeFile(const QString& currentVolume, const QString& name);

// The volume after `volume` in a numbered set: NAME.ARJ, NAME.A01 ... NAME.A99,
// NAME.100 ... NAME.999 (the letter's case kept). Empty after the 999th volume.
QString NextNumberedVolume(const QString& volume);

// Whether the file is a volume of a set other than its first (NAME.A01 or NAME.R00 beside
// NAME.ARJ or NAME.RAR, NAME.part2.rar, a cabinet that names a previous cabinet): listing
// its set starts elsewhere.
bool IsLaterVolume(const QString& path);

// The name of the RAR volume after `volume`: NAME.partN.rar counts on in its width,
// NAME.rar goes on with NAME.r00, NAME.r01, ... Empty after the last possible volume.
QString NextRarVolume(const QString& volume);

// The files of the RAR volume set that starts with `first`, in order: NAME.partN.rar with
// the following numbers, or NAME.rar with NAME.r00, NAME.r01, ... as far as they exist.
QStringList RarVolumeSet(const QString& first);

}  // namespace archives
