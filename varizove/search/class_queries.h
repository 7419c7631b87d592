// The lighting-class assistants the batch assistant asks for a constraint
// category: the CEN class assistant behind a small interface made by an
// installable factory, and the optional BS class assistant, a Qt plug-in with
// a fixed file name in the program folder. Neither is kept between queries.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <optional>

#include "base/status.h"

class QWidget;

namespace varizove {

// --- The CEN class assistant ------------------------------------------------------

class CENClassAssistant {
 public:
  virtual ~CENClassAssistant() = default;
  virtual void Ressource(int index, const QString& text) = 0;
  // Runs modally over `parent` and returns after OK or Cancel.
  virtual void Start(QWidget* parent) = 0;
  virtual bool HasCancelled() const = 0;
  virtual QString CENClass() const = 0;
};

using CENAssistantFactory = std::function<hv::Result<std::unique_ptr<CENClassAssistant>>()>;
// Installs the factory every query asks for a fresh assistant; the answer is
// the one installed before. The program's own makes the suite's assistant.
CENAssistantFactory InstallCENAssistantFactory(CENAssistantFactory factory);
[[nodiscard]] hv::Result<std::unique_ptr<CENClassAssistant>> CreateCENAssistant();
// A fresh suite assistant behind the interface.
std::unique_ptr<CENClassAssistant> MakeSuiteCENAssistant();

// The user-interface text number of caption `index` (0 to 85): 0-4 take
// 4000-4004, 5-16 4050-4061, 17-67 4100-4150, 68-85 4200-4217; 0 outside.
int CENCaptionText(int index);
inline constexpr int kCENCaptions = 86;

// --- The BS class assistant --------------------------------------------------------

class BSClassAssistant {
 public:
  virtual ~BSClassAssistant() = default;
  // Runs modally over the main window and returns when the user is done.
  virtual void start(QWidget* mainWindow) = 0;
  // Nothing when the assistant has no answer.
  virtual std::optional<bool> HasCancelled() const = 0;
  virtual QString CENClass() const = 0;
  // 0: no extension class; 1: keep the vertical values; 2: keep the
  // semi-cylindrical values.
  virtual int ExtensionClass() const = 0;
};

// The root object of the plug-in.
class BSAssistantPlugin {
 public:
  virtual ~BSAssistantPlugin() = default;
  virtual std::unique_ptr<BSClassAssistant> CreateAssistant() = 0;
};

// The plug-in's file in the program folder (never looked for elsewhere).
QString BSAssistantFileName();
// Loads the plug-in of `folder` and creates an assistant; REGDB_E_CLASSNOTREG
// when the file is missing, is no plug-in of this interface or makes none.
[[nodiscard]] hv::Result<std::unique_ptr<BSClassAssistant>> LoadBSAssistant(const QString& folder);
// True only when the plug-in of `folder` loads and creates its assistant
// (released at once); any failure is false.
bool AssistantBSAvailable(const QString& folder);

using BSAssistantFactory = std::function<hv::Result<std::unique_ptr<BSClassAssistant>>()>;
// The factory of the BS query; the program's loads the plug-in of the
// program folder. The answer is the one installed before.
BSAssistantFactory InstallBSAssistantFactory(BSAssistantFactory factory);
[[nodiscard]] hv::Result<std::unique_ptr<BSClassAssistant>> CreateBSAssistant();

// --- The class match ----------------------------------------------------------------

// The first entry of `entries` equal to `name` in upper case; -1 when none.
int FindCategoryEntry(const QStringList& entries, const QString& name);

}  // namespace varizove

#define VarizoveBSAssistantPlugin_iid "org.velluce.varizove.BSAssistantPlugin/1"
Q_DECLARE_INTERFACE(varizove::BSAssistantPlugin, VarizoveBSAssistantPlugin_iid)
