#pragma once
// The C callbacks libpulse calls with an owner's pointer as their `void*`
// (a capture stream, an application tap): each hands the call to the owner's
// handler on the mainloop thread. Nothing may throw through libpulse, so an
// exception ends here. Handlers only an owner has go through `call`.
#include <pulse/pulseaudio.h>

#include <cstddef>
#include <cstdint>

template <typename Owner>
struct PulseCallbacks {
    template <typename Handle>
    static void call(void* self, Handle&& handle) noexcept
    {
        try {
            handle(*static_cast<Owner*>(self));
        } catch (...) {
        }
    }

    static void onRead(pa_stream* stream, std::size_t, void* self) noexcept
    {
        call(self, [stream](Owner& owner) { owner.handleRead(stream); });
    }

    static void onStreamState(pa_stream* stream, void* self) noexcept
    {
        call(self, [stream](Owner& owner) { owner.handleStreamState(stream); });
    }

    static void onEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* self) noexcept
    {
        call(self, [type, index](Owner& owner) {
            owner.handleEvent(type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK, type & PA_SUBSCRIPTION_EVENT_TYPE_MASK,
                              index);
        });
    }
};
