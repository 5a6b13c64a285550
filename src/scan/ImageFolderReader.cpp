/*
 * Lists one folder of an image tree that has already been read. Next moves a cursor through the
 * children, while Examine and OpenFolder look names up without moving it. Readers only refer to
 * the tree, so it must outlive them and not be read anew meanwhile.
 */
#include "scan/ImageFolderReader.h"

namespace scan {

void TImageFolderReader::Fill(int index, TDirEntry& entry) const {
  const TImageNode& node = tree_.Node(index);
  entry.name = node.name;
  entry.isDirectory = node.isDirectory;
  // False also for a regular file whose contents were not copied out.
  entry.isRegular = node.atHand;
  entry.otherVolume = false;
  entry.attributes = node.attributes;
  entry.size = node.size;
  // ISO 9660 keeps no creation time.
  entry.creationTime = 0;
  entry.writeTime = node.writeTime;
  entry.accessTime = node.accessTime;
}

bool TImageFolderReader::Next(TDirEntry& entry) {
  const std::vector<int>& children = tree_.Node(folder_).children;
  if (next_ >= children.size()) return false;
  Fill(children[next_++], entry);
  return true;
}

bool TImageFolderReader::Examine(const char* name, TDirEntry& entry) {
  const int index = tree_.Child(folder_, QByteArray(name));
  if (index < 0) return false;
  Fill(index, entry);
  return true;
}

std::unique_ptr<TFolderReader> TImageFolderReader::OpenFolder(const char* name) {
  const int index = tree_.Child(folder_, QByteArray(name));
  if (index < 0 || !tree_.Node(index).isDirectory) return nullptr;
  return std::make_unique<TImageFolderReader>(tree_, index);
}

}  // namespace scan
