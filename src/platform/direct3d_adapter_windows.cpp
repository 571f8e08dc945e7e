#include "platform/direct3d_adapter.h"

#include "sdl_handles.h"

// Direct3D's own headers first: SDL's declares the devices only by name.
#include <d3d11.h>
#include <d3d9.h>
#include <dxgi.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include <windows.h>

namespace brimvale::platform {

namespace {

// Direct3D's objects are counted references: each one SDL or Direct3D hands
// out here is released once.
struct Release {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using Held = std::unique_ptr<Interface, Release>;

std::string described(std::string description, unsigned vendor, unsigned device) {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, " (PCI %04x:%04x)", vendor & 0xffffu, device & 0xffffu);
    return description + numbers;
}

std::string utf8_of(const wchar_t* text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(length - 1));
    return utf8;
}

// SDL's "direct3d" renderer: Direct3D 9, whose device names the adapter it
// was made on.
std::string direct3d9_adapter(SDL_Renderer* renderer) {
    const Held<IDirect3DDevice9> device(SDL_RenderGetD3D9Device(renderer));
    if (!device) return {};
    D3DDEVICE_CREATION_PARAMETERS creation{};
    IDirect3D9* direct3d = nullptr;
    if (FAILED(device->GetCreationParameters(&creation)) || FAILED(device->GetDirect3D(&direct3d))) return {};
    const Held<IDirect3D9> held(direct3d);
    D3DADAPTER_IDENTIFIER9 adapter{};
    if (FAILED(direct3d->GetAdapterIdentifier(creation.AdapterOrdinal, 0, &adapter))) return {};
    return described(adapter.Description, adapter.VendorId, adapter.DeviceId);
}

// SDL's "direct3d11" renderer: the adapter behind the device's DXGI side.
std::string direct3d11_adapter(SDL_Renderer* renderer) {
    const Held<ID3D11Device> device(SDL_RenderGetD3D11Device(renderer));
    if (!device) return {};
    IDXGIDevice* dxgi = nullptr;
    if (FAILED(device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgi)))) return {};
    const Held<IDXGIDevice> held_dxgi(dxgi);
    IDXGIAdapter* adapter = nullptr;
    if (FAILED(dxgi->GetAdapter(&adapter))) return {};
    const Held<IDXGIAdapter> held_adapter(adapter);
    DXGI_ADAPTER_DESC description{};
    if (FAILED(adapter->GetDesc(&description))) return {};
    return described(utf8_of(description.Description), description.VendorId, description.DeviceId);
}

bool under_wine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// The GL_RENDERER text of OpenGL on this machine, from a context of a hidden
// window of its own; empty where there is none.
std::string opengl_renderer() {
    const WindowPtr window(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!window) return {};
    const SDL_GLContext context = SDL_GL_CreateContext(window.get());
    if (!context) return {};
    using GetString = const unsigned char*(APIENTRY*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER
    const unsigned char* text = get_string ? get_string(gl_renderer) : nullptr;
    std::string renderer = text ? reinterpret_cast<const char*>(text) : "";
    SDL_GL_DeleteContext(context);
    return renderer;
}

std::string adapter_of(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    const std::string_view name = info.name;
    if (name == "direct3d") return direct3d9_adapter(renderer);
    if (name == "direct3d11") return direct3d11_adapter(renderer);
    return {};
}

}  // namespace

// Wine draws Direct3D with the OpenGL of the system below it and names an
// adapter of its own making where it does not know that OpenGL's device
// ("NVIDIA GeForce GTX 470" over Mesa's llvmpipe): there, OpenGL's own name
// for its device is what tells.
std::string direct3d_adapter_of(SDL_Renderer* renderer) {
    std::string adapter = adapter_of(renderer);
    if (!adapter.empty() && under_wine()) adapter += ", under wine over " + opengl_renderer();
    return adapter;
}

}  // namespace brimvale::platform
