#pragma once

#include <memory>
#include <stdexcept>

namespace varnolo::engine {

// A weak reference to something another object owns (a display object owned by its group). It never keeps the
// object alive: once the owner lets go, the handle is empty, and acting through an empty handle is safe.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}                                    // NOLINT(google-explicit-constructor)
  Handle(const std::shared_ptr<T>& strong) : weak_(strong) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : weak_(other.weak()) {}  // NOLINT(google-explicit-constructor)

  // The object, or null once it is gone.
  [[nodiscard]] T* get() const { return weak_.lock().get(); }
  [[nodiscard]] std::shared_ptr<T> lock() const { return weak_.lock(); }
  [[nodiscard]] bool alive() const { return !weak_.expired(); }
  [[nodiscard]] explicit operator bool() const { return alive(); }
  // Reaching a dead object through `->` is a defect of the caller; the loop reports it to the error listener.
  T* operator->() const {
    T* object = get();
    if (object == nullptr) throw std::logic_error("use of a removed display object");
    return object;
  }
  void reset() { weak_.reset(); }
  [[nodiscard]] const std::weak_ptr<T>& weak() const { return weak_; }

  template <class U>
  [[nodiscard]] Handle<U> as() const {
    return Handle<U>(std::dynamic_pointer_cast<U>(weak_.lock()));
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  std::weak_ptr<T> weak_;
};

// Shows or hides what a handle names, when it still exists.
template <class T>
void setShown(const Handle<T>& handle, bool shown) {
  if (T* object = handle.get()) object->setVisible(shown);
}

// Whether what a handle names still exists and is shown.
template <class T>
bool isShown(const Handle<T>& handle) {
  const T* object = handle.get();
  return object != nullptr && object->visible();
}

}  // namespace varnolo::engine
