#pragma once
// The mounted volumes a configuration can be exported to: local file
// systems with their mount point as the drive root. Network file systems
// are left out, as network shares are.
#include <QByteArray>
#include <QList>
#include <QString>

struct TVolumeInfo
{
    QString Root; // mount point
    QString Label;
    QByteArray FileSystem; // as the kernel names it: vfat, ext4, ...
};
using TVolumeList = QList<TVolumeInfo>;

// The machine's mounted local volumes.
TVolumeList MountedVolumes();
// True when the volume at root has a FAT file system (vfat, msdos, fat...).
bool IsFATVolume(const QString& root, QString& label, const TVolumeList& volumes);
// Label and file-system name of the volume at root; both empty when unknown.
void GetVolumeInfo(const QString& root, QString& label, QString& fileSystem, const TVolumeList& volumes);
