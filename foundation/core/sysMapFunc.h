// Applies one function to a list of record pointers ending with a null pointer,
// as in sysMapFunc(mthMatFree, &a, &b, &c, nullptr) to free a list of records.
#pragma once

#include <cstddef>
#include <type_traits>

template <class T, class... Rest> void sysMapFunc(void (*function)(T*), Rest... pointers) {
    static_assert(sizeof...(Rest) > 0, "the list ends with a null pointer");
    bool ended = false;
    auto apply = [&](auto pointer) {
        if constexpr (std::is_same_v<decltype(pointer), std::nullptr_t>) {
            ended = true;
        } else {
            if (!pointer)
                ended = true;
            if (!ended)
                function(pointer);
        }
    };
    (apply(pointers), ...);
}
