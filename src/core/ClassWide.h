#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace vh {

// A field shared by every instance of a screen (what the screen last showed,
// a filter its opener set): declared once with its initial value,
//     static inline ClassWide<bool> showLarge{false};
// and put back to that value for every new client, so no client, test or
// fuzz input sees another one's leftovers.
class ClassWideField {
  public:
    virtual ~ClassWideField() { unlist(this); }
    ClassWideField(const ClassWideField&) = delete;
    ClassWideField& operator=(const ClassWideField&) = delete;

    // Every field back to its initial value (a new client calls it).
    static void restoreAll() {
        for (ClassWideField* field : fields()) field->restoreInitial();
    }

  protected:
    ClassWideField() { fields().push_back(this); }
    virtual void restoreInitial() = 0;

  private:
    // Built on the first field's registration, so it outlives every field
    // defined after it in any translation unit.
    static std::vector<ClassWideField*>& fields() {
        static std::vector<ClassWideField*> all;
        return all;
    }
    static void unlist(ClassWideField* field) {
        auto& all = fields();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (*it == field) {
                all.erase(it);
                return;
            }
        }
    }
};

template <class T>
class ClassWide final : public ClassWideField {
  public:
    template <class... Args>
    explicit ClassWide(Args&&... initial)
        : initial_(std::forward<Args>(initial)...), value_(initial_) {}

    T& get() { return value_; }
    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    // An optional or a pointer tests as itself; a bool already converts.
    template <class U = T>
    requires(!std::is_same_v<U, bool> && std::is_constructible_v<bool, const U&>) explicit
    operator bool() const {
        return static_cast<bool>(value_);
    }
    template <class K>
    decltype(auto) operator[](K&& key) {
        return value_[std::forward<K>(key)];
    }
    template <class U>
    ClassWide& operator=(U&& value) {
        value_ = std::forward<U>(value);
        return *this;
    }

  private:
    void restoreInitial() override { value_ = initial_; }

    const T initial_;
    T value_;
};

}  // namespace vh
