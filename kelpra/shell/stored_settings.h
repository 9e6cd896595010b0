// Something that keeps its own keys in the settings file, loaded when the
// program starts and saved when it ends: the hook through which the search
// method list and the metacharacter set join the search dialog's state.
#pragma once

#include <type_traits>

#include "platform/profile.h"

class CStoredSettings {
 public:
  virtual ~CStoredSettings() = default;
  virtual void Load(const platform::Profile& profile) = 0;
  // Returns whether every write succeeded.
  virtual bool Save(const platform::Profile& profile) const = 0;
};

// Adapts any object with Load(profile) and Save(profile) members.
template <typename T>
class CStoredObject : public CStoredSettings {
 public:
  explicit CStoredObject(T& object) : object_(object) {}
  void Load(const platform::Profile& profile) override { object_.Load(profile); }
  bool Save(const platform::Profile& profile) const override { return SaveOf(object_, profile); }

 private:
  template <typename U>
  static bool SaveOf(const U& object, const platform::Profile& profile) {
    if constexpr (std::is_void_v<decltype(object.Save(profile))>) {
      object.Save(profile);
      return true;
    } else {
      return object.Save(profile);
    }
  }

  T& object_;
};
