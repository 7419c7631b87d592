// The events a project raises to its host. A host derives a sink from
// IProjectEvent_, overrides the events it handles and connects it through
// Project::Events(). Sinks are called in connection order, synchronously; an
// argument passed by reference is one variable shared by every sink of that
// raising, so a later sink sees what an earlier one wrote. What a sink returns
// is not used: a failing sink does not keep the next one from being called.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "engine/core/types.h"

namespace hv {

class IProjectEvent_ {
 public:
  virtual ~IProjectEvent_() = default;

  // A change was reported to the project (only while the settings' Notify is on).
  virtual Status Changed(bool& /*State*/) { return Code::DISP_E_UNKNOWNNAME; }
  // Results went out of date (only while the settings' Notify is on).
  virtual Status Recalculate(bool& /*State*/) { return Code::DISP_E_UNKNOWNNAME; }
  // The grid pass: TRUE in Cancel stops the calculation.
  virtual Status Progress(std::int32_t /*CurrentGrid*/, std::int32_t /*CurrentConfiguration*/,
                          std::int32_t /*CurrentLuminaire*/, std::int32_t /*Percent*/,
                          bool& /*Cancel*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
  // Before the kernel runs on a free project: FALSE vetoes the calculation.
  virtual Status ValidateBeforeCalculate(bool& /*Valide*/) { return Code::DISP_E_UNKNOWNNAME; }
  // After the kernel (and the restore of a standard project).
  virtual Status Terminate() { return Code::DISP_E_UNKNOWNNAME; }
  // Before a standard project generates: FALSE vetoes the generation.
  virtual Status ValidateBeforeGenerate(bool& /*Valide*/) { return Code::DISP_E_UNKNOWNNAME; }
  // A generator names a grid; Description comes in with its default name.
  virtual Status StandardGridDescription(std::int32_t /*IndexGrid*/, Text& /*Description*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
  // The glare pass: TRUE in Cancel stops the calculation.
  virtual Status Progress2(std::int32_t /*CurrentObserver*/, std::int32_t /*CurrentConfiguration*/,
                           std::int32_t /*CurrentDirection*/, std::int32_t /*Percent*/,
                           bool& /*Cancel*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
  // After a successful generation.
  virtual Status ValidateAfterGenerate(bool& /*Valide*/) { return Code::DISP_E_UNKNOWNNAME; }
};

}  // namespace hv
