// Composers of the project report that record each call (its name and the
// running top it was given) and add nothing, for tests of the report window
// and benchmarks that compose one kind of report themselves.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "varizove/report/frm_report.h"

namespace hvtest {

class RecordingComposers : public hv::reports::ReportComposers {
 public:
  struct Call {
    QString name;
    std::int32_t top = 0;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;

#define HV_RECORDED_COMPOSER(name)                                                                         \
  void name(hv::report::Report&, hv::Project&, hv::reports::ReportHost&, std::int32_t& Top) override { \
    calls.push_back({QStringLiteral(#name), Top});                                                         \
  }
  HV_RECORDED_COMPOSER(GenerateCIE30_2)
  HV_RECORDED_COMPOSER(GenerateBS2)
  HV_RECORDED_COMPOSER(GenerateBS3)
  HV_RECORDED_COMPOSER(GenerateBS10)
  HV_RECORDED_COMPOSER(GenerateCEN)
  HV_RECORDED_COMPOSER(GenerateCIE140)
  HV_RECORDED_COMPOSER(GenerateCEN2004)
  HV_RECORDED_COMPOSER(GenerateSuper)
#undef HV_RECORDED_COMPOSER
};

}  // namespace hvtest
