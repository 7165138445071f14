// Once: a value made on first use, by whichever thread asks first, and kept until the library ends.
//
//   Once<UniqueLibrary> g_library;
//   HMODULE Library() { return g_library.Get([] { return LoadLibrarySafely("a.dll"); }).Get(); }
//
// It stands in for a function-local static, whose guard has the thread run time keep a record of
// the calling thread, with two handles, that outlives the library when that thread does.
#pragma once

#include <windows.h>

#include <optional>

template <class Value>
class Once {
 public:
  constexpr Once() = default;
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  // `make` returns the value; it runs once, and other threads wait until it has.
  template <class Make>
  Value& Get(const Make& make) {
    Request<Make> request = {this, &make};
    InitOnceExecuteOnce(&m_once, &Create<Make>, &request, nullptr);
    return *m_value;
  }

 private:
  template <class Make>
  struct Request {
    Once* self;
    const Make* make;
  };

  template <class Make>
  static BOOL CALLBACK Create(INIT_ONCE* /*once*/, void* parameter, void** /*context*/) {
    const auto& request = *static_cast<const Request<Make>*>(parameter);
    request.self->m_value.emplace((*request.make)());
    return TRUE;
  }

  INIT_ONCE m_once = INIT_ONCE_STATIC_INIT;
  std::optional<Value> m_value;
};
