// The lighting-class assistants of the batch assistant.
#include "varizove/search/class_queries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "assistants/assistant_cen.h"
#include "varizove/services/help.h"

namespace varizove {

namespace {

// Wraps one owned hv::cen::AssistantCEN and forwards each interface call to it. HasCancelled and
// CENClass read that object's fields, so their answers belong to the run that Start has just
// finished.
class SuiteCENAssistant : public CENClassAssistant {
 public:
  SuiteCENAssistant() {
    assistant_.OnHelp([] { (void)mdlGlobal::ShowHelpPage(QStringLiteral("cen.html")); });
  }
  void Ressource(int index, const QString& text) override { assistant_.Ressource(index, text); }
  void Start(QWidget* parent) override { assistant_.Start(parent); }
  bool HasCancelled() const override { return assistant_.HasCancelled; }
  QString CENClass() const override { return assistant_.CENClass; }

 private:
  hv::cen::AssistantCEN assistant_;
};

hv::Result<std::unique_ptr<CENClassAssistant>> SuiteFactory() { return MakeSuiteCENAssistant(); }

// The static is built on first use with the suite's factory and handed out by reference, which
// lets InstallCENAssistantFactory swap it in place.
CENAssistantFactory& CENFactory() {
  static CENAssistantFactory factory = &SuiteFactory;
  return factory;
}

// The program folder is read at each call, not when the factory is stored, because
// applicationDirPath needs the QCoreApplication to exist.
hv::Result<std::unique_ptr<BSClassAssistant>> ProgramFolderPlugin() {
  return LoadBSAssistant(QCoreApplication::applicationDirPath());
}

BSAssistantFactory& BSFactory() {
  static BSAssistantFactory factory = &ProgramFolderPlugin;
  return factory;
}

}  // namespace

std::unique_ptr<CENClassAssistant> MakeSuiteCENAssistant() { return std::make_unique<SuiteCENAssistant>(); }

CENAssistantFactory InstallCENAssistantFactory(CENAssistantFactory factory) {
  return std::exchange(CENFactory(), std::move(factory));
}

hv::Result<std::unique_ptr<CENClassAssistant>> CreateCENAssistant() {
  if (!CENFactory()) return hv::Code::REGDB_E_CLASSNOTREG;
  auto made = CENFactory()();
  // A factory that succeeds with a null pointer is turned into an error, so a good result always
  // holds an object. A factory's own error passes through unchanged.
  if (made && !*made) return hv::Code::REGDB_E_CLASSNOTREG;
  return made;
}

int CENCaptionText(int index) {
  struct Run {
    int first, last, text;
  };
  // Index 20 falls in the run 17 to 67 and gives 4100 + 20 - 17 = 4103.
  static constexpr Run kRuns[] = {{0, 4, 4000}, {5, 16, 4050}, {17, 67, 4100}, {68, 85, 4200}};
  for (const Run& run : kRuns)
    if (index >= run.first && index <= run.last) return run.text + index - run.first;
  return 0;
}

QString BSAssistantFileName() { return QStringLiteral("libhvAssistantBS.so"); }

hv::Result<std::unique_ptr<BSClassAssistant>> LoadBSAssistant(const QString& folder) {
  const QString path = QDir(folder).filePath(BSAssistantFileName());
  // The empty folder is refused because QDir takes an empty path as the current directory.
  if (folder.isEmpty() || !QFileInfo(path).isFile()) return hv::Code::REGDB_E_CLASSNOTREG;
  // Destroying the loader does not unload the library, so the assistant's code outlives this
  // function.
  QPluginLoader loader(path);
  auto* plugin = qobject_cast<BSAssistantPlugin*>(loader.instance());
  // A failed load gives a null instance, which qobject_cast passes on, so this one test covers a
  // bad file and a foreign interface.
  if (!plugin) return hv::Code::REGDB_E_CLASSNOTREG;
  std::unique_ptr<BSClassAssistant> assistant = plugin->CreateAssistant();
  if (!assistant) return hv::Code::REGDB_E_CLASSNOTREG;
  return assistant;
}

bool AssistantBSAvailable(const QString& folder) { return LoadBSAssistant(folder).ok(); }

BSAssistantFactory InstallBSAssistantFactory(BSAssistantFactory factory) {
  return std::exchange(BSFactory(), std::move(factory));
}

hv::Result<std::unique_ptr<BSClassAssistant>> CreateBSAssistant() {
  if (!BSFactory()) return hv::Code::REGDB_E_CLASSNOTREG;
  auto made = BSFactory()();
  if (made && !*made) return hv::Code::REGDB_E_CLASSNOTREG;
  return made;
}

int FindCategoryEntry(const QStringList& entries, const QString& name) {
  // Case is ignored, but spaces count; of duplicates the lowest index wins.
  const QString wanted = name.toUpper();
  for (int i = 0; i < entries.size(); ++i)
    if (entries.at(i).toUpper() == wanted) return i;
  return -1;
}

}  // namespace varizove
