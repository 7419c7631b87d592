// The base of every engine object: parent link, Changed/Recalculate flags and the
// upward requests a child can make of its parent.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string_view>

#include "base/status.h"
#include "engine/core/types.h"

namespace hv {

class ProjectServices;

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The ProgID of the object's class: the source of the errors it raises.
  virtual std::string_view ProgID() const = 0;

  // Parent link: non-owning; the owner clears it on removal and in its destructor.
  std::shared_ptr<Object> Parent() const;
  Object* ParentObject() const { return parent_; }
  void Parent_(Object* parent) { parent_ = parent; }
  bool HasParent_() const { return parent_ != nullptr; }

  // Changed and Recalculate: TRUE is passed up to the parent, FALSE changes the
  // object's own flag only. Classes override to gate the hop.
  bool Changed() const { return changed_; }
  bool Recalculate() const { return recalculate_; }
  virtual Status Changed(bool value);
  virtual Status Recalculate(bool value);

  // Set the flag on this object and everything below it, telling nobody above.
  virtual void ResetChanged(bool value);
  virtual void ResetRecalculate(bool value);

  // Requests a child makes of its parent by member name. A class that has the
  // member overrides it; the default answers as a parent without that member.
  virtual Status SynchronizeInMove_(float dx, float dy, float dz);
  virtual Status GeneratePoints2_();
  virtual Status Revalidate(bool value);

  // The object as the project services its children ask for, null when it is
  // none. The project answers at once; the children ask on every change and
  // count, where a cast to the interface showed in the search's profile.
  virtual ProjectServices* ProjectServices_();

 protected:
  Object() = default;

  // Raise an engine code from this class (error source: its ProgID).
  Status Error(Code code) const { return Raise(code, ProgID()); }

  void SetChangedFlag(bool v) { changed_ = v; }
  void SetRecalculateFlag(bool v) { recalculate_ = v; }
  // Tell the parent (when there is one) that something below it changed.
  Status PassChangedUp() const { return parent_ ? parent_->Changed(true) : Status(); }
  Status PassRecalculateUp() const { return parent_ ? parent_->Recalculate(true) : Status(); }

  // The children the reset members cascade to, in order.
  virtual void ForEachChild(const std::function<void(Object&)>& visit);

  static constexpr Status NoSuchMember() { return Status(Code::DISP_E_UNKNOWNNAME); }

 private:
  Object* parent_ = nullptr;
  bool changed_ = false;
  bool recalculate_ = false;
};

// Makes an engine object the way every class's Create does. Create never
// answers null: out of memory it throws std::bad_alloc, which the public member
// that made the object turns into E_OUTOFMEMORY, once.
template <class T, class... Args>
std::shared_ptr<T> MakeObject(Args&&... args) {
  struct Enabler : T {
    explicit Enabler(Args&&... a) : T(std::forward<Args>(a)...) {}
  };
  return std::make_shared<Enabler>(std::forward<Args>(args)...);
}

// T::Create() for a member whose only allocation is that object.
template <class T>
Result<std::shared_ptr<T>> TryCreate() {
  try {
    return T::Create();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

}  // namespace hv
