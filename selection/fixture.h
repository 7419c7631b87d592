// The luminaire records that the selection library hands to its hosts: one
// record per chosen catalogue luminaire or photometric file, and the list of
// them. Plain C++; texts are UTF-8. (The engine's own hv::Fixture is a
// project's luminaire type, something else.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/events.h"

namespace hv::selection {

// ID: 1 or more for a catalogue luminaire, -1 for a photometric file of the
// user, 0 for none.
class hvFixture {
 public:
  std::string Number, Filename, Description, Source, Catalog, Comment, PictureName;
  float Flux = 0.0f, MF = 0.0f, LMF = 0.0f, LDF = 0.0f, InclinationInLab = 0.0f;
  std::int32_t ID = 0, IP = 0, PC = 0, CC = 0, Wattage = 0, Fmt = 0, Category = 0;

  bool operator==(const hvFixture&) const = default;
};

// The matrix number a photometric file stands for: the name after its last
// ":" and its last "\" or "/", cut at its first ".".
std::string NumberFromFilename(std::string_view filename);

class hvFixturesEvents {
 public:
  virtual ~hvFixturesEvents() = default;
  virtual void countChanged() = 0;
};

// The records in the order they were added; doubles stay.
class hvFixtures {
 public:
  void RemoveAll();
  // Appends a record with these values; an empty Number becomes
  // NumberFromFilename(Filename).
  std::shared_ptr<hvFixture> Add(const std::string& Number, const std::string& Filename, float Flux,
                                 std::int32_t IP, std::int32_t PC, std::int32_t CC, float LMF,
                                 float LDF, float MF, std::int32_t ID,
                                 const std::string& Description, const std::string& Source,
                                 std::int32_t Wattage, float InclinationInLab, std::int32_t Fmt,
                                 const std::string& Catalog, const std::string& Comment,
                                 const std::string& PictureName, std::int32_t Category);
  // Appends a copy of `record` under the same rules.
  std::shared_ptr<hvFixture> Add(const hvFixture& record);
  // Removes the record at the 1-based index; false when there is none.
  bool Remove(std::int32_t index);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The record at the 1-based index, nothing outside 1..Count.
  std::shared_ptr<hvFixture> Item(std::int32_t index) const;
  // The first record whose ID as trimmed text equals the trimmed key.
  std::shared_ptr<hvFixture> Item(std::string_view key) const;

  EventSource<hvFixturesEvents>& Events() { return events_; }

 private:
  void RaiseCountChanged();

  std::vector<std::shared_ptr<hvFixture>> items_;
  EventSource<hvFixturesEvents> events_;
};

}  // namespace hv::selection
