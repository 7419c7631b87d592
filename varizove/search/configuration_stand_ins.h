// The configuration tab's procedures that the batch assistant calls before
// that tab is built: the arrangement buttons offered per standard, the field
// groups over the road picture, their placement and the road-surface fields.
// Until then they keep a record of each call, so that tests see what the
// window asked of them; the built tab replaces them member by member.
#pragma once

#include <QString>
#include <QStringList>

namespace varizove {

class ConfigurationCalls {
 public:
  void Record(const QString& call) { calls_ << call; }
  const QStringList& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  QStringList calls_;
};

}  // namespace varizove
