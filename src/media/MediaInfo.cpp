/*
 * Turns the medium in a drive, or an image file, into a disk record, by way of a new record of the
 * right kind that the volume's facts then fill.
 */
#include "media/MediaInfo.h"

#include <memory>

#include "media/DriveReady.h"
#include "media/ImageVolume.h"
#include "media/MediaKindProbe.h"
#include "media/VolumeInfo.h"
#include "model/Model.h"

namespace media {

void ReadMediaInfo(const TDrive& drive, TDiskRec& disk) {
  if (drive.image) return ReadImageMediaInfo(drive.device, disk);
  // The medium may have changed since the drive was listed: take its mount afresh.
  const TDrive now = ReadyDrive(drive).value_or(drive);
  const std::unique_ptr<TDiskRec> fresh(NewDiskRec(MediaKindOf(now)));
  // The whole record is replaced, so nothing of its former contents survives, and the compressed
  // flag must be set after this.
  disk = *fresh;
  const TVolumeInfo volume = ReadVolumeInfo(now);
  disk.VolumeLabel = volume.label;
  disk.FileSystem = volume.fileSystem;
  disk.SerialNumber = volume.serial;
  disk.MaxNameLength = volume.maxNameLength;
  SetItemKind(&disk, ifCompressed, volume.compressed);
  disk.BytesPerSector = volume.space.bytesPerSector;
  disk.SectorsPerCluster = volume.space.sectorsPerCluster;
  disk.TotalClusters = volume.space.totalClusters;
  disk.FreeClusters = volume.space.freeClusters;
}

}  // namespace media
