#pragma once

// The smallest LV2 host that runs the built binary the way real hosts do: the plug-in's own
// descriptor, a URID map, the options and block-length features, atom sequences on the control
// ports and the state interface. It reads back what the plug-in tells the host on its output port.
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

class Lv2MinimalHost
{
public:
    // Loads the binary and instantiates its first plug-in; check `ok()` afterwards.
    Lv2MinimalHost (const std::string& binaryPath, const std::string& bundlePath);
    ~Lv2MinimalHost();

    bool ok() const noexcept { return instance != nullptr; }
    const std::string& failure() const noexcept { return error; }

    // Sets parameters (in their own units) for the next block, as patch:Set messages.
    void setParameters (const std::map<std::string, float>& values);

    // Runs one block and returns the parameters the plug-in announced in it, by id.
    std::map<std::string, float> runBlock();

    // Saves the state through the state interface, or restores a saved one.
    using State = std::map<std::string, std::pair<std::vector<char>, LV2_URID>>;
    State saveState();
    void restoreState (const State& state);

    static constexpr int blockSize = 256;

private:
    LV2_URID map (const std::string& uri);
    std::string unmap (LV2_URID urid) const;

    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri);
    static LV2_State_Status storeCallback (LV2_State_Handle, uint32_t, const void*, size_t, uint32_t, uint32_t);
    static const void* retrieveCallback (LV2_State_Handle, uint32_t, size_t*, uint32_t*, uint32_t*);

    std::string error;
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    std::string pluginUri;

    std::map<std::string, LV2_URID> uridsByUri;
    std::vector<std::string> urisByUrid { "" };
    LV2_URID_Map uridMap { this, mapCallback };

    std::vector<float> audio = std::vector<float> (4 * blockSize, 0.0f);
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    std::vector<std::uint64_t> input = std::vector<std::uint64_t> (4096), output = std::vector<std::uint64_t> (8192);
    LV2_Atom_Forge forge {};

    State* stateInUse = nullptr;
    const State* stateToRestore = nullptr;
    State savedState;
};
