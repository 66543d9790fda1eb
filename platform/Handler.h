#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QObject;

namespace platform {

// Shows the exception being handled in the default error report (Application.h); call it only
// from a catch block.
void reportCurrentException();

namespace detail {

// Calls f with the longest leading part of the signal's arguments it accepts, as Qt does for a
// plain slot.
template <class F, class Tuple, std::size_t... I>
void callWithLeading(F& f, Tuple& arguments, std::index_sequence<I...>) {
    if constexpr (std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>) {
        std::invoke(f, std::get<I>(arguments)...);
    } else {
        static_assert(sizeof...(I) > 0, "the handler takes none of the signal's arguments");
        if constexpr (sizeof...(I) > 0)
            callWithLeading(f, arguments, std::make_index_sequence<sizeof...(I) - 1>{});
    }
}

} // namespace detail

// Wraps a handler for connect(): an exception it throws goes to the application's default error
// report right here, where Qt calls it, instead of unwinding through Qt's own frames, which Qt
// does not support.
//
//     connect(button, &QPushButton::clicked, this, handler([this] { PlayButtonClick(button); }));
template <class F> auto handler(F f) {
    return [f = std::move(f)](auto&&... arguments) mutable -> void {
        try {
            std::tuple<decltype(arguments)&...> all(arguments...);
            detail::callWithLeading(f, all, std::index_sequence_for<decltype(arguments)...>{});
        } catch (...) {
            reportCurrentException();
        }
    };
}

// The same for a member function of `object`.
template <class T, class Method> auto handler(T* object, Method method) {
    return handler(
        [object, method](auto&&... arguments) -> decltype(std::invoke(method, object, arguments...)) {
            return std::invoke(method, object, arguments...);
        });
}

} // namespace platform
