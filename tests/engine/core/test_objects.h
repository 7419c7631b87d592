// Small engine objects for the tests of the shared object model.
#pragma once

#include "engine/hvcompute.h"

namespace hvtest {

// An identifier-keyed item with one real and one text, and an extent.
class Thing : public hv::Object, public hv::Persistent {
 public:
  static std::shared_ptr<Thing> Create() { return hv::MakeObject<Thing>(); }
  std::string_view ProgID() const override { return "HVCompute.Thing"; }

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }

  float value = 0;
  hv::Text name;
  hv::Extent extent;

  hv::Result<hv::Extent> Limit(std::int32_t) const { return extent; }

  hv::Status Load(hv::InStream& in) override {
    HV_TRY(hv::ReadInt32(in, id_));
    HV_TRY(hv::ReadFloat(in, value));
    return hv::ReadText(in, name);
  }
  hv::Status Save(hv::OutStream& out, bool) override {
    HV_TRY(hv::WriteInt32(out, id_));
    HV_TRY(hv::WriteFloat(out, value));
    return hv::WriteText(out, name);
  }
  std::uint64_t GetSizeMax() const override { return 8 + hv::TextSize(name); }

 protected:
  Thing() = default;

 private:
  std::int32_t id_ = -1;
};

// A collection of things that counts the hooks it calls on its parent.
class Things : public hv::Collection<Thing> {
 public:
  static std::shared_ptr<Things> Create() { return hv::MakeObject<Things>(); }
  std::string_view ProgID() const override { return "HVCompute.Things"; }
  int added = 0, removed = 0, allRemoved = 0, lastRemovedIndex = -2;

 protected:
  Things() = default;
  hv::Status ItemAddedHook() override { ++added; return {}; }
  hv::Status ItemRemovedHook(std::int32_t index) override {
    ++removed;
    lastRemovedIndex = index;
    return {};
  }
  hv::Status AllRemovedHook() override { ++allRemoved; return {}; }
};

// A plain node of a tree, with children it owns.
class Node : public hv::Object {
 public:
  static std::shared_ptr<Node> Create() { return hv::MakeObject<Node>(); }
  std::string_view ProgID() const override { return "HVCompute.Node"; }
  std::shared_ptr<Node> AddChild() {
    auto c = Create();
    c->Parent_(this);
    children.push_back(c);
    return c;
  }
  std::vector<std::shared_ptr<Node>> children;

 protected:
  Node() = default;
  void ForEachChild(const std::function<void(hv::Object&)>& visit) override {
    for (auto& c : children) visit(*c);
  }
};

}  // namespace hvtest
