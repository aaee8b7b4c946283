/*
 * Loads an LV2 binary with dlopen, takes the first descriptor it exports, and instantiates it at
 * 48 kHz with a URID map, a max-block-length option and the bounded-block feature, wiring every
 * port to member buffers. Parameters go in as patch:Set objects forged into the input atom
 * sequence. runBlock runs one block, empties that sequence again, and reads patch:Set objects back
 * from the output sequence. State passes through the plug-in's state interface, and the static
 * callbacks reach this object through their handle.
 */
#include "Lv2MinimalHost.h"

#include <cstring>

#include <dlfcn.h>

namespace
{
// The plug-in's ports: stereo in and out, then its control sequences and three control ports.
enum Port : uint32_t
{
    // The enumerator values are the port indices given to connect_port, so their order is fixed:
    // audio ports 0 to 3 each take a 256-sample slice of the audio buffer.
    audioIn1,
    audioIn2,
    audioOut1,
    audioOut2,
    eventsIn,
    eventsOut,
    latencyOut,
    freeWheelingIn,
    enabledIn
};
} // namespace

Lv2MinimalHost::Lv2MinimalHost (const std::string& binaryPath, const std::string& bundlePath)
{
    // RTLD_NOW resolves every symbol now, so a missing one fails here rather than mid-run.
    library = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // instance stays null, so ok() reports false and failure() returns this text.
        error = std::string ("dlopen: ") + dlerror();
        return;
    }
    const auto entry = reinterpret_cast<LV2_Descriptor_Function> (dlsym (library, "lv2_descriptor"));
    // Index 0 asks for the first plug-in in the binary; a missing entry point or a null descriptor
    // both end here.
    descriptor = entry != nullptr ? entry (0) : nullptr;
    if (descriptor == nullptr)
    {
        error = "no lv2_descriptor";
        return;
    }
    pluginUri = descriptor->URI;
    // The forge maps through uridMap, so the URIDs it writes are the ones map hands out.
    lv2_atom_forge_init (&forge, &uridMap);

    // The option value, the options and the features are locals, so the plug-in sees them only
    // while instantiate runs; the all-zero option and the trailing nullptr end their lists.
    const int32_t maxBlock = blockSize;
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    instance = descriptor->instantiate (descriptor, 48000.0, bundlePath.c_str(), features);
    if (instance == nullptr)
    {
        error = "instantiate failed";
        return;
    }

    // Port 2 (audioOut1), for example, starts at offset 2 * 256 = 512.
    for (uint32_t port = audioIn1; port <= audioOut2; ++port)
        descriptor->connect_port (instance, port, audio.data() + port * blockSize);
    // The uint64_t vectors keep the atom buffers 8-byte aligned: 32768 bytes in, 65536 bytes out.
    descriptor->connect_port (instance, eventsIn, input.data());
    descriptor->connect_port (instance, eventsOut, output.data());
    descriptor->connect_port (instance, latencyOut, &latency);
    descriptor->connect_port (instance, freeWheelingIn, &freeWheeling);
    descriptor->connect_port (instance, enabledIn, &enabled);
    if (descriptor->activate != nullptr)
        descriptor->activate (instance);
    // Gives the first run a valid, empty input sequence.
    setParameters ({});
}

Lv2MinimalHost::~Lv2MinimalHost()
{
    if (instance != nullptr)
    {
        if (descriptor->deactivate != nullptr)
            descriptor->deactivate (instance);
        descriptor->cleanup (instance);
    }
    // The binary stays loaded: JUCE's statics in it may outlive the instance.
}

// URIDs follow first-seen order. urisByUrid starts with one empty entry, so the first new URI gets
// 1 and 0 is never handed out.
LV2_URID Lv2MinimalHost::map (const std::string& uri)
{
    const auto found = uridsByUri.find (uri);
    if (found != uridsByUri.end())
        return found->second;
    urisByUrid.push_back (uri);
    return uridsByUri[uri] = (LV2_URID) (urisByUrid.size() - 1);
}

// Unknown URIDs, including 0, give an empty string.
std::string Lv2MinimalHost::unmap (LV2_URID urid) const { return urid < urisByUrid.size() ? urisByUrid[urid] : std::string(); }

LV2_URID Lv2MinimalHost::mapCallback (LV2_URID_Map_Handle handle, const char* uri) { return static_cast<Lv2MinimalHost*> (handle)->map (uri); }

void Lv2MinimalHost::setParameters (const std::map<std::string, float>& values)
{
    // Each call restarts at the start of input and overwrites what came before, so only the last
    // call before runBlock reaches the plug-in.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (input.data()), input.size() * sizeof (input[0]));
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    for (const auto& [id, value] : values)
    {
        // Every message sits at frame 0, the start of the block.
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object (&forge, &object, 0, map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        // The property is the plug-in URI, a colon and the id (for "density": "<uri>:density"),
        // the same prefix runBlock strips again.
        lv2_atom_forge_urid (&forge, map (pluginUri + ":" + id));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
    }
    lv2_atom_forge_pop (&forge, &sequence);
}

std::map<std::string, float> Lv2MinimalHost::runBlock()
{
    // The output port's atom tells the plug-in how much room it has.
    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (output.data());
    // Type 0 and the capacity after the header (65536 - 8 = 65528 bytes) mark the buffer as room
    // to write into.
    out->atom.type = 0;
    out->atom.size = (uint32_t) (output.size() * sizeof (output[0]) - sizeof (LV2_Atom));

    descriptor->run (instance, blockSize);
    // Empties the input so that each message is delivered in one block only.
    setParameters ({});

    std::map<std::string, float> announced;
    // A plug-in that wrote nothing leaves type 0, which gives an empty map.
    if (out->atom.type != map (LV2_ATOM__Sequence))
        return announced;

    const auto prefix = pluginUri + ":";
    LV2_ATOM_SEQUENCE_FOREACH (out, event)
    {
        if (! lv2_atom_forge_is_object_type (&forge, event->body.type))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != map (LV2_PATCH__Set))
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (object, map (LV2_PATCH__property), &property, map (LV2_PATCH__value), &value, 0);
        if (property == nullptr || value == nullptr || property->type != map (LV2_ATOM__URID) || value->type != map (LV2_ATOM__Float))
            continue;

        const auto uri = unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
        // rfind at position 0 tests for the prefix; other URIs are skipped, and a later event for
        // the same id overwrites an earlier one.
        if (uri.rfind (prefix, 0) == 0)
            announced[uri.substr (prefix.size())] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
    return announced;
}

// Copies the value's bytes and type into the State that stateInUse points at, keyed by the
// unmapped URI; a repeated key replaces the earlier entry.
LV2_State_Status Lv2MinimalHost::storeCallback (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
{
    auto* host = static_cast<Lv2MinimalHost*> (handle);
    const auto* bytes = static_cast<const char*> (value);
    (*host->stateInUse)[host->unmap (key)] = { std::vector<char> (bytes, bytes + size), type };
    return LV2_STATE_SUCCESS;
}

// Returns a pointer into the caller's State, valid only as long as that State lives; a key that is
// not there gives nullptr.
const void* Lv2MinimalHost::retrieveCallback (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    auto* host = static_cast<Lv2MinimalHost*> (handle);
    const auto found = host->stateToRestore->find (host->unmap (key));
    if (found == host->stateToRestore->end())
        return nullptr;
    *size = found->second.first.size();
    *type = found->second.second;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return found->second.first.data();
}

// Clears the previous result and returns a copy of it; without a state interface the copy is
// empty.
Lv2MinimalHost::State Lv2MinimalHost::saveState()
{
    const auto* state = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    savedState.clear();
    stateInUse = &savedState;
    if (state != nullptr)
        state->save (instance, storeCallback, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    return savedState;
}

// Without a state interface nothing is restored.
void Lv2MinimalHost::restoreState (const State& toRestore)
{
    const auto* state = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    stateToRestore = &toRestore;
    if (state != nullptr)
        state->restore (instance, retrieveCallback, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
}
