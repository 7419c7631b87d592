/*
 * Replaces a damaged file with the user's consent while keeping the old one. ReplaceDamaged picks
 * a free name, asks, renames the file and then runs the caller's write, which finds the original
 * name free; KeptAsideText words the outcome.
 */
#include "varizove/services/damaged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/widgets/presenter.h"

namespace mdlGlobal {

bool RefusedAsDamaged(const hv::Status& status) {
  return status == hv::Code::STG_E_DOCFILECORRUPT || status == hv::Code::STG_E_INVALIDHEADER;
}

QString AsideName(const QString& file) {
  const QString base = file + QStringLiteral(".damaged");
  QString name = base;
  // With "a.damaged" taken, the next names tried are "a.damaged2" and "a.damaged3".
  for (int n = 2; QFileInfo::exists(name); ++n) name = base + QString::number(n);
  return name;
}

DamagedReplacement ReplaceDamaged(const QString& file, const hv::Status& refusal,
                                  const std::function<hv::Status()>& write) {
  // Chosen before the question, so that the name the user agrees to is the one used in the rename.
  const QString aside = AsideName(file);
  const QString shown = QDir::toNativeSeparators(file);
  const QString question =
      QStringLiteral("The file %1 is damaged: it cannot be written over.\n\n"
                     "Replace it? The damaged file is kept beside it as %2.")
          .arg(shown, QFileInfo(aside).fileName());
  if (hv::widgets::ShowMessage(question, QString(), hv::widgets::MessageButtons::YesNo,
                               hv::widgets::MessageIcon::Warning) != hv::widgets::MessageAnswer::Yes)
    return {refusal, {}};
  // When the rename fails, nothing has been written and the first refusal stands.
  if (!QFile::rename(file, aside)) return {refusal, {}};
  const hv::Status written = write();
  if (written.failed()) {
    // Nothing new stands under the name: the damaged file returns to it.
    if (!QFileInfo::exists(file) && QFile::rename(aside, file)) return {written, {}};
    // Reached when the failed write left a file under the name or the rename back failed; `keptAs`
    // then tells the caller where the old content is.
    return {written, aside};
  }
  return {written, aside};
}

QString KeptAsideText(const QString& file, const QString& keptAs) {
  return QStringLiteral("%1 was written; the damaged file was kept as %2")
      .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(keptAs));
}

}  // namespace mdlGlobal
