/*
 * Lists the mounted local volumes through QStorageInfo, skipping invalid, not-ready and network
 * volumes by file-system name. It answers label and file-system questions by looking a mount point
 * up exactly in a list the caller passes.
 */
#include "app/Volumes.h"

#include <QStorageInfo>

namespace {

bool IsNetworkFileSystem(const QByteArray& fs)
{
    // Names are compared exactly after lowercasing, so a FUSE type other than "fuse.sshfs" counts
    // as local.
    static const char* const network[] = {"nfs", "nfs4", "cifs", "smb3",      "smbfs", "ncpfs",
                                          "afs", "9p",   "ceph", "glusterfs", "davfs", "fuse.sshfs"};
    const QByteArray lower = fs.toLower();
    for (const char* n : network)
        if (lower == n)
            return true;
    return false;
}

// Returns the first match by exact root text, as a pointer into the list that stays valid only
// while the list is unchanged.
const TVolumeInfo* Find(const QString& root, const TVolumeList& volumes)
{
    for (const TVolumeInfo& v : volumes)
        if (v.Root == root)
            return &v;
    return nullptr;
}

} // namespace

TVolumeList MountedVolumes()
{
    TVolumeList list;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || IsNetworkFileSystem(s.fileSystemType()))
            continue;
        // The volume's name serves as its label.
        list.append({s.rootPath(), s.name(), s.fileSystemType()});
    }
    return list;
}

bool IsFATVolume(const QString& root, QString& label, const TVolumeList& volumes)
{
    QString fs;
    // An unknown root leaves fs empty, and the volume then counts as not FAT.
    GetVolumeInfo(root, label, fs, volumes);
    const QString lower = fs.toLower();
    // The prefix check also covers names such as "fat32".
    return lower == QLatin1String("vfat") || lower == QLatin1String("msdos") ||
           lower.startsWith(QLatin1String("fat"));
}

void GetVolumeInfo(const QString& root, QString& label, QString& fileSystem, const TVolumeList& volumes)
{
    const TVolumeInfo* v = Find(root, volumes);
    // An unknown root gives an empty label and file-system name.
    label = v ? v->Label : QString();
    fileSystem = v ? QString::fromLatin1(v->FileSystem) : QString();
}
