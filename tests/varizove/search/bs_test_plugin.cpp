// A BS class assistant plug-in for the tests: it answers "ME1" without a
// question and no extension class.
#include <QObject>

#include "varizove/search/class_queries.h"

namespace {

class QuietAssistant : public varizove::BSClassAssistant {
 public:
  void start(QWidget*) override {}
  std::optional<bool> HasCancelled() const override { return false; }
  QString CENClass() const override { return QStringLiteral("ME1"); }
  int ExtensionClass() const override { return 0; }
};

}  // namespace

class BSTestPlugin : public QObject, public varizove::BSAssistantPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VarizoveBSAssistantPlugin_iid)
  Q_INTERFACES(varizove::BSAssistantPlugin)

 public:
  std::unique_ptr<varizove::BSClassAssistant> CreateAssistant() override {
    return std::make_unique<QuietAssistant>();
  }
};

#include "bs_test_plugin.moc"
