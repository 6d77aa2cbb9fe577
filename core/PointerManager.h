// A registry of live heap objects, each identified by its own address as a
// 64-bit handle. A handle is only ever hashed and compared as a number: the
// memory it might point to is never read, so 0, made-up values and handles
// of released objects simply find nothing (unless a later object was
// registered at the same address).
//
// Ownership: the registry owns every registered object. Release hands an
// object back without deleting it; DeleteAll and the destructor delete what
// is left through T's (virtual) destructor.
//
// Not thread-safe: calls that change the registry must not overlap any
// other call on it. An object's destructor must not call back into the
// registry that is deleting it.
#ifndef KIV_CORE_POINTERMANAGER_H_
#define KIV_CORE_POINTERMANAGER_H_

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace kiv {

template <class T>
class PointerManager {
 public:
  // Room for 4000 objects: the table does not grow before the 4001st Add.
  PointerManager() {
    objects_.max_load_factor(1.0f);
    objects_.reserve(kReserved);
  }

  PointerManager(const PointerManager&) = delete;
  PointerManager& operator=(const PointerManager&) = delete;

  virtual ~PointerManager() { DeleteAll(); }

  // Registers `object` exactly once, whether or not it already was.
  // On std::bad_alloc the object is not registered and the caller keeps it.
  void Add(T* object) {
    Release(Handle(object));
    objects_.insert(object);
  }

  // The object registered under `handle`, or null.
  T* Find(std::uint64_t handle) const {
    T* const key = Key(handle);
    if (key == nullptr) return nullptr;
    const auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : *it;
  }

  // Unregisters and returns the object under `handle` without deleting it;
  // the caller owns it again. Null, with nothing changed, when none is.
  T* Release(std::uint64_t handle) {
    T* const key = Key(handle);
    if (key == nullptr) return nullptr;
    const auto it = objects_.find(key);
    if (it == objects_.end()) return nullptr;
    T* const object = *it;
    objects_.erase(it);
    return object;
  }

  // Deletes every registered object, then empties the registry, which stays
  // usable.
  void DeleteAll() {
    for (T* object : objects_) delete object;
    objects_.clear();
  }

 private:
  static constexpr std::size_t kReserved = 4000;

  static std::uint64_t Handle(const T* object) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  }

  // A value that no pointer of this host can hold names no object.
  static T* Key(std::uint64_t handle) {
    if (handle == 0) return nullptr;
    if constexpr (sizeof(std::uintptr_t) < sizeof(std::uint64_t)) {
      if (handle > UINTPTR_MAX) return nullptr;
    }
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(handle));
  }

  // Protected so that a test can watch the table's growth.
 protected:
  std::unordered_set<T*> objects_;
};

}  // namespace kiv

#endif  // KIV_CORE_POINTERMANAGER_H_
