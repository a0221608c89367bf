#include "common/ui/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace common_ui {

std::string UserFolder(common::TUserFolderKind kind) {
  const QStandardPaths::StandardLocation base = kind == common::TUserFolderKind::Config
                                                    ? QStandardPaths::GenericConfigLocation
                                                    : QStandardPaths::GenericDataLocation;
  const QString root = QStandardPaths::writableLocation(base);
  // No home folder at all: the engine's answer (which may still name one).
  if (root.isEmpty()) return common::UserFolder(kind);
  const QString folder = QDir(root).filePath(QString::fromUtf8(
      common::UserFolderName.data(), static_cast<qsizetype>(common::UserFolderName.size())));
  QDir().mkpath(folder);  // a failure shows in the write that follows
  return QFile::encodeName(folder).toStdString() + '/';
}

}  // namespace common_ui
