/*
 * Keeps an ordered list of shared luminaire records and tells listeners when records come or go.
 * Both forms of Add end in the one that takes a record, where a missing number is filled in from
 * the file name. The list is changed before countChanged goes out, so a listener that reads Count
 * or Item sees the new state. Callers count from 1, the vector from 0.
 */
#include "selection/fixture.h"

#include <string>

namespace hv::selection {

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// "C:\lab\A12.v2.ies" loses "C:", then "\lab\", and gives "A12". Without a dot, find returns npos
// and substr keeps the whole name.
std::string NumberFromFilename(std::string_view filename) {
  if (auto colon = filename.find_last_of(':'); colon != std::string_view::npos)
    filename.remove_prefix(colon + 1);
  if (auto slash = filename.find_last_of("/\\"); slash != std::string_view::npos)
    filename.remove_prefix(slash + 1);
  return std::string(filename.substr(0, filename.find('.')));
}

void hvFixtures::RaiseCountChanged() {
  events_.Raise([](hvFixturesEvents& sink) { sink.countChanged(); });
}

void hvFixtures::RemoveAll() {
  items_.clear();
  RaiseCountChanged();
}

// The caller gets the very object the list holds, so editing it edits the list's record. It
// outlives Remove and RemoveAll for as long as someone holds it.
std::shared_ptr<hvFixture> hvFixtures::Add(const hvFixture& record) {
  auto item = std::make_shared<hvFixture>(record);
  if (item->Number.empty()) item->Number = NumberFromFilename(item->Filename);
  items_.push_back(item);
  RaiseCountChanged();
  return item;
}

std::shared_ptr<hvFixture> hvFixtures::Add(
    const std::string& Number, const std::string& Filename, float Flux, std::int32_t IP,
    std::int32_t PC, std::int32_t CC, float LMF, float LDF, float MF, std::int32_t ID,
    const std::string& Description, const std::string& Source, std::int32_t Wattage,
    float InclinationInLab, std::int32_t Fmt, const std::string& Catalog, const std::string& Comment,
    const std::string& PictureName, std::int32_t Category) {
  hvFixture r;
  r.Number = Number;
  r.Filename = Filename;
  r.Flux = Flux;
  r.IP = IP;
  r.PC = PC;
  r.CC = CC;
  r.LMF = LMF;
  r.LDF = LDF;
  r.MF = MF;
  r.ID = ID;
  r.Description = Description;
  r.Source = Source;
  r.Wattage = Wattage;
  r.InclinationInLab = InclinationInLab;
  r.Fmt = Fmt;
  r.Catalog = Catalog;
  r.Comment = Comment;
  r.PictureName = PictureName;
  r.Category = Category;
  return Add(r);
}

bool hvFixtures::Remove(std::int32_t index) {
  if (index < 1 || index > Count()) return false;
  items_.erase(items_.begin() + (index - 1));
  RaiseCountChanged();
  return true;
}

std::shared_ptr<hvFixture> hvFixtures::Item(std::int32_t index) const {
  if (index < 1 || index > Count()) return nullptr;
  return items_[static_cast<std::size_t>(index - 1)];
}

// Compares text, not numbers: " 7 " finds ID 7, "07" finds nothing. Records of the user's own
// files share ID -1, so "-1" gives the first one added.
std::shared_ptr<hvFixture> hvFixtures::Item(std::string_view key) const {
  const std::string_view wanted = Trim(key);
  for (const auto& item : items_)
    if (std::to_string(item->ID) == wanted) return item;
  return nullptr;
}

}  // namespace hv::selection
