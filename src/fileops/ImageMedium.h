#pragma once
// A disc image as the medium of a disk catalogued from it. The entries at the catalogued
// paths (and all below those that are folders) are unpacked through libarchive, as the
// scan read them, into a private folder under the catalog's names, as they are on the
// disc: folders, files (their holes kept), links as links, times kept. Every file
// operation then reads that folder as it reads a mounted medium.
#include <QByteArrayList>
#include <QString>
#include <vector>

namespace fileops {

// Unpacks the entries at `wanted` (catalog paths, as MediumParts gives them; an empty one
// is the whole disc) into the open folder `into`. False with `error` when the image cannot
// be read or a file cannot be written; what is missing from the image is simply not there.
bool UnpackImageItems(const QString& image, const std::vector<QByteArrayList>& wanted, int into,
                      QString& error);

// Whether `medium`, a place FindDiskRootFolder or --medium gave, is an image file.
bool IsImageMedium(const QString& medium);

}  // namespace fileops
