/*
 * Writes the musician's settings and capture as WORK and CAPTURE children of a state root, and
 * reads them back strictly. appendTo writes integers and shortest-form floats through
 * std::to_chars, so the text never depends on the locale. takeFrom passes each section to
 * takeSection, which hands a lone matching child to readSettings or readCapture and then removes
 * every matching child from the root. Fields is a cursor over one attribute's text that consumes
 * numbers and separators in order. A reader succeeds only when every field parses within its range
 * and the text is used up, so anything the writer could not have produced is refused.
 */
#include "processor/WorkState.h"

#include "engine/CaptureLimit.h"
#include "engine/CaptureRing.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace tollvane::workstate
{
namespace
{
    // The longest note text: a full ring of notes, each at most "255,256,127,0.123456789;".
    constexpr size_t kMaxNotesTextLength = (size_t) CaptureRing::capacity * 26;

    void appendNumber (std::string& text, int value)
    {
        // Sixteen bytes is more than the sign and digits of a 32-bit int need, so the conversion
        // always fits and its error code is not checked.
        char digits[16];
        const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
        text.append (digits, end);
    }

    // The shortest text that reads back as exactly the same float.
    void appendNumber (std::string& text, float value)
    {
        // The shortest round-trip form of any float, such as "-1.17549435e-38" at 15 characters,
        // fits well within 32 bytes.
        char digits[32];
        const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
        text.append (digits, end);
    }

    // Gives lockedVariation the same exact shortest form as the note and variation floats, so the
    // reader's test against exactly -1 holds after a round trip.
    juce::String numberText (float value)
    {
        std::string text;
        appendNumber (text, value);
        return juce::String (text);
    }

    // A reader over one attribute's text that accepts exactly what the writer produces.
    class Fields
    {
    public:
        explicit Fields (std::string_view textToRead) : text (textToRead) {}

        // std::from_chars takes no leading '+' or whitespace, so "+5" or " 5" is refused. Input
        // that overflows an int reports an error, and "300" fails a 0..127 pitch range. The cursor
        // moves only on success.
        std::optional<int> integer (int min, int max)
        {
            int value = 0;
            const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
            if (error != std::errc() || value < min || value > max)
                return std::nullopt;
            text.remove_prefix ((size_t) (end - text.data()));
            return value;
        }

        // std::from_chars also reads "inf" and "nan", which the isfinite test refuses. A velocity
        // of "1.5" fails the 0..1 range.
        std::optional<float> real (float min, float max)
        {
            float value = 0.0f;
            const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
            if (error != std::errc() || ! std::isfinite (value) || value < min || value > max)
                return std::nullopt;
            text.remove_prefix ((size_t) (end - text.data()));
            return value;
        }

        // Consumes exactly one separator character, and fails on empty text or any other
        // character.
        bool skip (char separator)
        {
            if (text.empty() || text.front() != separator)
                return false;
            text.remove_prefix (1);
            return true;
        }

        bool atEnd() const noexcept { return text.empty(); }

    private:
        std::string_view text;
    };

    // A whole attribute holding one integer (or one float); absent gives the fallback.
    std::optional<int> integerAttribute (const juce::XmlElement& e, const char* name, int fallback, int min, int max)
    {
        // An absent attribute gives the fallback without a range check. A present but empty one
        // fails to parse and is refused.
        if (! e.hasAttribute (name))
            return fallback;
        const auto text = e.getStringAttribute (name).toStdString();
        Fields fields (text);
        const auto value = fields.integer (min, max);
        // Requiring the end of the text refuses trailing characters: "12x" is not 12.
        return value.has_value() && fields.atEnd() ? value : std::nullopt;
    }

    std::optional<float> realAttribute (const juce::XmlElement& e, const char* name, float fallback, float min, float max)
    {
        if (! e.hasAttribute (name))
            return fallback;
        const auto text = e.getStringAttribute (name).toStdString();
        Fields fields (text);
        const auto value = fields.real (min, max);
        return value.has_value() && fields.atEnd() ? value : std::nullopt;
    }

    std::optional<Settings> readSettings (const juce::XmlElement& e)
    {
        const Settings defaults;
        const auto seed = integerAttribute (e, "seedOffset", defaults.seedOffset, -kSeedOffsetLimit, kSeedOffsetLimit);
        const auto transpose = integerAttribute (e, "transpose", defaults.transposeSemitones, -24, 60);
        const auto octave = integerAttribute (e, "captureOctave", defaults.captureOctaveSemitones, -24, 24);
        const auto reverse = integerAttribute (e, "reverse", 0, 0, 1);
        const auto legato = integerAttribute (e, "legato", 0, 0, 1);
        const auto locked = integerAttribute (e, "locked", 0, 0, 1);
        const auto lockedVariation = realAttribute (e, "lockedVariation", defaults.lockedVariation, -1.0f, 1.0f);
        const auto looping = integerAttribute (e, "looping", 0, 0, 1);
        const auto source = integerAttribute (e, "source", defaults.source, 0, 1);

        // One bad attribute refuses the whole section, so the Settings are never partly applied.
        if (! (seed && transpose && octave && reverse && legato && locked && lockedVariation && looping && source))
            return std::nullopt;

        // A held value is a normalised parameter value; "not held" is only ever -1.
        const auto held = *locked == 1;
        // The writer pairs the two fields, so locked="1" with "0.4" is accepted and locked="0"
        // with "-1" is accepted, but locked="1" with "-1" or locked="0" with "0.4" is refused.
        if (held ? *lockedVariation < 0.0f : *lockedVariation != -1.0f)
            return std::nullopt;

        Settings s;
        s.seedOffset = *seed;
        s.transposeSemitones = *transpose;
        s.captureOctaveSemitones = *octave;
        s.reverse = *reverse == 1;
        s.legato = *legato == 1;
        s.locked = held;
        s.lockedVariation = *lockedVariation;
        s.looping = *looping == 1;
        s.source = *source;
        return s;
    }

    std::optional<NoteList> readNotes (const juce::String& attribute)
    {
        const auto text = attribute.toStdString();
        // The writer never writes an empty notes list. The length cap refuses oversized text
        // before any parsing work.
        if (text.empty() || text.size() > kMaxNotesTextLength)
            return std::nullopt;

        NoteList notes;
        Fields fields (text);
        while (true)
        {
            // Each field is read only if the one before it parsed and its comma followed. The
            // ternaries short-circuit, so one failure leaves velocity empty.
            const auto start = fields.integer (0, kCaptureLimitSteps - 1);
            const auto length = start && fields.skip (',') ? fields.integer (1, kCaptureLimitSteps) : std::nullopt;
            const auto pitch = length && fields.skip (',') ? fields.integer (0, 127) : std::nullopt;
            const auto velocity = pitch && fields.skip (',') ? fields.real (0.0f, 1.0f) : std::nullopt;
            // The count check runs before push_back, so a list longer than the ring's capacity is
            // refused rather than cut short.
            if (! velocity || (int) notes.size() == CaptureRing::capacity)
                return std::nullopt;

            notes.push_back ({ *start, *length, *pitch, *velocity });
            // A note that ends the text completes the list. Otherwise a ';' must follow, and a
            // trailing ";" is refused because the next start then fails on empty text.
            if (fields.atEnd())
                return notes;
            if (! fields.skip (';'))
                return std::nullopt;
        }
    }

    std::optional<CaptureTransformInputs> readVariation (const juce::String& attribute)
    {
        const auto text = attribute.toStdString();
        Fields fields (text);
        CaptureTransformInputs inputs;
        // The fields come in the writer's order: density, variation, velocity gain, key, octave.
        // The octave is stored as transposeSemitones.
        const auto density = fields.real (0.0f, 100.0f);
        const auto variation = density && fields.skip (',') ? fields.real (0.0f, 100.0f) : std::nullopt;
        const auto gain = variation && fields.skip (',') ? fields.real (0.0f, 1.0f) : std::nullopt;
        const auto key = gain && fields.skip (',') ? fields.integer (0, 11) : std::nullopt;
        const auto octave = key && fields.skip (',') ? fields.integer (-24, 24) : std::nullopt;
        if (! octave || ! fields.atEnd())
            return std::nullopt;

        inputs.density = *density;
        inputs.variation = *variation;
        inputs.velocityGain = *gain;
        inputs.key = *key;
        inputs.transposeSemitones = *octave;
        return inputs;
    }

    std::optional<Capture> readCapture (const juce::XmlElement& e)
    {
        // The range check bounds the length between one bar and the capture limit, and the modulo
        // test keeps it to whole bars. Notes are required, because a CAPTURE section is written
        // only when a capture exists.
        const auto length = integerAttribute (e, "lengthSteps", -1, kStepsPerBar, kCaptureLimitSteps);
        if (! length || *length % kStepsPerBar != 0 || ! e.hasAttribute ("notes"))
            return std::nullopt;

        auto notes = readNotes (e.getStringAttribute ("notes"));
        if (! notes)
            return std::nullopt;

        Capture capture;
        capture.recorded = std::move (*notes);
        capture.lengthSteps = *length;
        // "variedWith" may be missing, but if present and malformed, the whole capture is refused.
        if (e.hasAttribute ("variedWith"))
        {
            capture.variedWith = readVariation (e.getStringAttribute ("variedWith"));
            if (! capture.variedWith)
                return std::nullopt;
        }
        return capture;
    }

    // The one child with this tag; a second one makes the section ambiguous, and it is refused.
    template <typename Value, typename Read>
    Reading::Section takeSection (juce::XmlElement& root, const char* tag, Value& out, Read read)
    {
        // Matches are collected first because removing children while the tag iterator walks them
        // would disturb it.
        juce::Array<juce::XmlElement*> found;
        for (auto* child : root.getChildWithTagNameIterator (tag))
            found.add (child);
        if (found.isEmpty())
            return Reading::Section::absent;

        std::optional<Value> value;
        if (found.size() == 1)
            value = read (*found.getFirst());
        // Every matching child is removed whether the read succeeded, failed or was ambiguous, so
        // no WORK or CAPTURE element is left for the parameter tree. Two WORK children give
        // refused, and both are removed.
        for (auto* child : found)
            root.removeChildElement (child, true);

        if (! value)
            return Reading::Section::refused;
        out = std::move (*value);
        return Reading::Section::valid;
    }
} // namespace

void appendTo (juce::XmlElement& root, const Settings& settings, const Capture& capture)
{
    // Every setting is written each time. lockedVariation is written as -1 when unlocked, which
    // matches readSettings' pairing rule.
    auto* work = root.createNewChildElement (kWorkTag);
    work->setAttribute ("seedOffset", settings.seedOffset);
    work->setAttribute ("transpose", settings.transposeSemitones);
    work->setAttribute ("captureOctave", settings.captureOctaveSemitones);
    work->setAttribute ("reverse", settings.reverse ? 1 : 0);
    work->setAttribute ("legato", settings.legato ? 1 : 0);
    work->setAttribute ("locked", settings.locked ? 1 : 0);
    work->setAttribute ("lockedVariation", numberText (settings.locked ? settings.lockedVariation : -1.0f));
    work->setAttribute ("looping", settings.looping ? 1 : 0);
    work->setAttribute ("source", settings.source);

    // An empty capture writes no CAPTURE, and takeFrom then reports it as absent.
    if (capture.recorded.empty())
        return;

    std::string notes;
    // The reserve is an estimate, about 16 characters a note; longer notes simply grow the string.
    notes.reserve (capture.recorded.size() * 16);
    for (const auto& note : capture.recorded)
    {
        if (! notes.empty())
            notes += ';';
        appendNumber (notes, note.startStep);
        notes += ',';
        appendNumber (notes, note.lengthSteps);
        notes += ',';
        appendNumber (notes, note.noteNumber);
        notes += ',';
        appendNumber (notes, note.velocity);
    }

    auto* captured = root.createNewChildElement (kCaptureTag);
    captured->setAttribute ("lengthSteps", capture.lengthSteps);
    captured->setAttribute ("notes", juce::String (notes));

    // The variation text follows readVariation's five-field order exactly.
    if (const auto& inputs = capture.variedWith)
    {
        std::string varied;
        appendNumber (varied, inputs->density);
        varied += ',';
        appendNumber (varied, inputs->variation);
        varied += ',';
        appendNumber (varied, inputs->velocityGain);
        varied += ',';
        appendNumber (varied, inputs->key);
        varied += ',';
        appendNumber (varied, inputs->transposeSemitones);
        captured->setAttribute ("variedWith", juce::String (varied));
    }
}

// The two sections are read independently: a refused WORK does not stop a valid CAPTURE, and each
// outcome is reported separately.
Reading takeFrom (juce::XmlElement& root)
{
    Reading reading;
    reading.work = takeSection (root, kWorkTag, reading.settings, readSettings);
    reading.capture = takeSection (root, kCaptureTag, reading.captured, readCapture);
    return reading;
}
} // namespace tollvane::workstate
