#include "rendering/SvgIconSafety.h"

#include "engine/NestingDepth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

namespace tollvane::assets
{
namespace
{
    constexpr auto npos = std::string_view::npos;

    // Icons are small and shallow. The XML parser walks past malformed UTF-8, can loop forever on
    // a processing instruction between elements and recurses once per nesting level; a reference
    // (&#50; or a named entity) would turn into text only after every check here has looked.
    constexpr size_t kMaxIconFileSize = 256 * 1024;
    constexpr int kMaxIconNesting = 64;

    bool holdsReferenceOutsideComments (std::string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text.compare (i, 4, "<!--") == 0)
            {
                const auto end = text.find ("-->", i + 4);
                if (end == npos)
                    return false;
                i = end + 2;
            }
            else if (text[i] == '&')
                return true;
        }
        return false;
    }

    // The framework turns drawable bounds into ints, and reads colour components as ints: every
    // number stays within this, and every transform chain keeps the drawing within kMaxReach.
    constexpr double kMaxIconNumber = 100000.0;
    constexpr double kMaxReach = 1.0e9;
    // Room for unit suffixes (an inch is 96 units), arcs bulging past their end points and strokes.
    constexpr double kNumberSlack = 1000.0;

    // Every number in a value, with its fraction and exponent as the SVG parser reads them (signs
    // are left out: only magnitudes are compared). What follows a '#' (a colour, or the name in
    // "url(#name)") is no number.
    template <typename Visit>
    void forEachNumber (const juce::String& value, Visit&& visit)
    {
        const auto text = value.toStdString();
        const auto isDigit = [&text] (size_t i)
        { return i < text.size() && std::isdigit ((unsigned char) text[i]) != 0; };
        for (size_t i = 0; i < text.size();)
        {
            if (text[i] == '#')
            {
                for (++i; i < text.size() && (std::isalnum ((unsigned char) text[i]) != 0 || text[i] == '_' || text[i] == '-' || text[i] == '.'); ++i)
                {
                }
                continue;
            }
            if (! isDigit (i) && ! (text[i] == '.' && isDigit (i + 1)))
            {
                ++i;
                continue;
            }
            const auto start = i;
            while (isDigit (i))
                ++i;
            if (i < text.size() && text[i] == '.')
                for (++i; isDigit (i); ++i)
                {
                }
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
            {
                auto j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                    ++j;
                if (isDigit (j))
                    for (i = j; isDigit (i); ++i)
                    {
                    }
            }
            visit (std::strtod (text.substr (start, i - start).c_str(), nullptr));
        }
    }

    // Attributes the SVG parser never reads as geometry or colour: names, and other programs'
    // namespaced notes (an editor's zoom, window size, layer labels).
    bool isGeometryFreeAttribute (const juce::String& name)
    {
        return name == "id" || name == "class" || name == "version" || name == "xmlns" || name.containsChar (':');
    }

    // The largest number anywhere the SVG parser reads numbers: attributes, and style sheets.
    double largestNumber (const juce::XmlElement& element)
    {
        double largest = 0.0;
        const auto note = [&largest] (double v)
        { largest = std::isfinite (v) ? std::max (largest, std::abs (v)) : HUGE_VAL; };
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! isGeometryFreeAttribute (element.getAttributeName (i)))
                forEachNumber (element.getAttributeValue (i), note);
        if (element.hasTagNameIgnoringNamespace ("style"))
            forEachNumber (element.getAllSubText(), note);
        for (const auto* child : element.getChildIterator())
            largest = std::max (largest, largestNumber (*child));
        return largest;
    }

    // How far a chain of transforms can carry a point: |mapped| <= gain * |point| + offset.
    struct Reach
    {
        double gain = 1.0, offset = 0.0;

        Reach then (const juce::AffineTransform& t) const
        {
            // A chain long enough to overflow floats ends in infinities and NaNs, which compare
            // as nothing below: such a chain reaches everywhere.
            for (const auto m : { t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12 })
                if (! std::isfinite (m))
                    return { HUGE_VAL, HUGE_VAL };
            const auto n = std::max ({ 1.0, (double) std::abs (t.mat00) + std::abs (t.mat01), (double) std::abs (t.mat10) + std::abs (t.mat11) });
            const auto shift = std::max ((double) std::abs (t.mat02), (double) std::abs (t.mat12));
            return { gain * n, gain * shift + offset };
        }
    };

    float parseSafeFloat (const juce::String& s)
    {
        const auto n = s.getFloatValue();
        return std::isfinite (n) ? n : 0.0f;
    }

    // A transform list read exactly as the SVG parser reads it.
    juce::AffineTransform parseTransformList (juce::String t)
    {
        juce::AffineTransform result;
        while (t.isNotEmpty())
        {
            juce::StringArray tokens;
            tokens.addTokens (t.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false), ", ", "");
            tokens.removeEmptyStrings (true);
            float n[6];
            for (int i = 0; i < 6; ++i)
                n[i] = parseSafeFloat (tokens[i]);

            juce::AffineTransform step;
            if (t.startsWithIgnoreCase ("matrix"))
                step = juce::AffineTransform (n[0], n[2], n[4], n[1], n[3], n[5]);
            else if (t.startsWithIgnoreCase ("translate"))
                step = juce::AffineTransform::translation (n[0], n[1]);
            else if (t.startsWithIgnoreCase ("scale"))
                step = juce::AffineTransform::scale (n[0], n[tokens.size() > 1 ? 1 : 0]);
            else if (t.startsWithIgnoreCase ("rotate"))
                step = juce::AffineTransform::rotation (juce::degreesToRadians (n[0]), n[1], n[2]);
            else if (t.startsWithIgnoreCase ("skewX"))
                step = juce::AffineTransform::shear (std::tan (juce::degreesToRadians (n[0])), 0.0f);
            else if (t.startsWithIgnoreCase ("skewY"))
                step = juce::AffineTransform::shear (0.0f, std::tan (juce::degreesToRadians (n[0])));
            result = step.followedBy (result);
            t = t.fromFirstOccurrenceOf (")", false, false).trimStart();
        }
        return result;
    }

    // An <svg>'s width or height as the SVG parser takes it: a unit scales it, a percentage takes
    // the enclosing view box, a missing one is the enclosing size, and no positive size means 100.
    double svgLength (const juce::XmlElement& svg, const char* name, double inherited, double enclosingViewBox)
    {
        if (! svg.hasAttribute (name))
            return inherited > 0.0 ? inherited : 100.0;
        const auto text = svg.getStringAttribute (name);
        double length = parseSafeFloat (text);
        if (text.length() > 2)
        {
            const auto unit = text.getLastCharacters (2);
            length *= unit == "in" ? 96.0 : unit == "mm" ? 96.0 / 25.4
                                        : unit == "cm"   ? 96.0 / 2.54
                                        : unit == "pc"   ? 15.0
                                                         : 1.0;
            if (text.endsWithChar ('%'))
                length *= 0.01 * enclosingViewBox;
        }
        return length > 0.0 ? length : 100.0;
    }

    struct Frame
    {
        Reach reach;
        double width = 512.0, height = 512.0, viewBoxW = 0.0, viewBoxH = 0.0;
    };

    // The view box stretches its content to the element's size: by up to the larger ratio, plus
    // the view box's own origin and an alignment offset within the size. Numbers are read without
    // their signs, which can only make the reach look larger.
    bool enterSvg (const juce::XmlElement& svg, Frame& frame, const Frame& enclosing)
    {
        frame.width = svgLength (svg, "width", enclosing.width, enclosing.viewBoxW);
        frame.height = svgLength (svg, "height", enclosing.height, enclosing.viewBoxH);
        if (! svg.hasAttribute ("viewBox"))
        {
            frame.viewBoxW = enclosing.viewBoxW == 0.0 ? frame.width : enclosing.viewBoxW;
            frame.viewBoxH = enclosing.viewBoxH == 0.0 ? frame.height : enclosing.viewBoxH;
            return true;
        }

        const auto viewBox = svg.getStringAttribute ("viewBox");
        if (viewBox.containsChar ('%'))
            return false;
        std::vector<double> numbers;
        forEachNumber (viewBox, [&numbers] (double v)
                       { numbers.push_back (v); });
        if (numbers.size() < 4 || numbers[2] <= 0.0 || numbers[3] <= 0.0)
            return true;

        const auto scale = std::max (frame.width / numbers[2], frame.height / numbers[3]);
        frame.viewBoxW = numbers[2];
        frame.viewBoxH = numbers[3];
        const auto shift = scale * (std::abs (numbers[0]) + std::abs (numbers[1])) + frame.width + frame.height;
        frame.reach = { frame.reach.gain * scale, frame.reach.gain * shift + frame.reach.offset };
        return true;
    }

    // False when some element's content could be carried out of reach.
    bool staysInReach (const juce::XmlElement& element, const Frame& enclosing, double largest)
    {
        Frame frame = enclosing;
        for (const auto* name : { "transform", "gradientTransform", "patternTransform" })
            if (element.hasAttribute (name))
                frame.reach = frame.reach.then (parseTransformList (element.getStringAttribute (name)));
        if (element.hasTagNameIgnoringNamespace ("svg") && ! enterSvg (element, frame, enclosing))
            return false;

        const auto reach = frame.reach.gain * largest * kNumberSlack + frame.reach.offset;
        if (! std::isfinite (reach) || reach > kMaxReach)
            return false;
        for (const auto* child : element.getChildIterator())
            if (! staysInReach (*child, frame, largest))
                return false;
        return true;
    }

    // The framework's path reader steps past the end of the text when a horizontal or vertical
    // line command has no number after it, so each must be followed by one.
    bool pathDataIsComplete (const juce::String& d)
    {
        const auto text = d.toStdString();
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != 'H' && text[i] != 'h' && text[i] != 'V' && text[i] != 'v')
                continue;
            auto j = text.find_first_not_of (" \t\r\n,", i + 1);
            if (j != std::string::npos && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (j != std::string::npos && j < text.size() && text[j] == '.')
                ++j;
            if (j == std::string::npos || j >= text.size() || ! std::isdigit ((unsigned char) text[j]))
                return false;
        }
        return true;
    }

    // Dashes cut a stroke into pieces one by one: tiny dashes along a long path are millions of
    // pieces. Icons draw solid strokes.
    bool namesDashes (const juce::String& text)
    {
        for (auto at = text.indexOfIgnoreCase ("dasharray"); at >= 0; at = text.indexOfIgnoreCase (at + 1, "dasharray"))
            if (! text.substring (at + 9).trimCharactersAtStart (" \t\r\n:").startsWithIgnoreCase ("none"))
                return true;
        return false;
    }

    bool holdsDashes (const juce::XmlElement& element)
    {
        if (element.hasAttribute ("stroke-dasharray") && ! element.getStringAttribute ("stroke-dasharray").trim().equalsIgnoreCase ("none"))
            return true;
        return namesDashes (element.getStringAttribute ("style")) || (element.hasTagNameIgnoringNamespace ("style") && namesDashes (element.getAllSubText()));
    }

    bool isGroupLike (const juce::XmlElement& element)
    {
        for (const auto* tag : { "g", "svg", "a", "switch" })
            if (element.hasTagNameIgnoringNamespace (tag))
                return true;
        return false;
    }

    // What the SVG parser cannot take safely, element by element. Links (a <use>, or a gradient
    // pointing at another) can point in circles and are followed without end; a clip path that
    // holds a group starts reading clip paths again inside itself, where an inherited clip path
    // can point back at it; embedded pictures reach image decoders that are not safe on damaged
    // data; text lays out glyphs at sizes the integer bounds cannot hold.
    juce::String elementProblem (const juce::XmlElement& element, bool insideClipPath)
    {
        if (element.hasTagNameIgnoringNamespace ("use"))
            return "a <use> element";
        if (element.hasTagNameIgnoringNamespace ("image"))
            return "an embedded picture";
        for (const auto* tag : { "text", "tspan", "textPath" })
            if (element.hasTagNameIgnoringNamespace (tag))
                return "text (convert it to paths)";
        if (insideClipPath && isGroupLike (element))
            return "a group inside a clip path";
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (element.getAttributeName (i) == "href" || element.getAttributeName (i).endsWith (":href"))
                return "a link (href)";
        if (holdsDashes (element))
            return "a dashed stroke";
        if (! pathDataIsComplete (element.getStringAttribute ("d")))
            return "path data that ends inside a line command";

        const auto clip = insideClipPath || element.hasTagNameIgnoringNamespace ("clipPath");
        for (const auto* child : element.getChildIterator())
            if (const auto problem = elementProblem (*child, clip); problem.isNotEmpty())
                return problem;
        return {};
    }
} // namespace

juce::String iconMarkupProblem (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (size > kMaxIconFileSize)
        return "more than 256 KB";
    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return "bytes that are not UTF-8 text";

    std::string_view view (text, size);
    if (view.rfind ("\xEF\xBB\xBF", 0) == 0)
        view.remove_prefix (3);
    if (view.find ('\0') != npos)
        return "bytes that are not UTF-8 text";
    if (view.find ("<?", 1) != npos)
        return "a processing instruction after the start";
    if (holdsReferenceOutsideComments (view))
        return "a character or entity reference";
    if (nestsDeeperThan (view, NestingSyntax::markup, kMaxIconNesting))
        return "elements nested deeper than 64 levels";
    return {};
}

juce::String iconTreeProblem (const juce::XmlElement& root)
{
    if (const auto problem = elementProblem (root, false); problem.isNotEmpty())
        return problem;
    const auto largest = largestNumber (root);
    if (! (largest <= kMaxIconNumber))
        return "a number beyond 100000";
    if (! staysInReach (root, {}, std::max (1.0, largest)))
        return "a scale or view box that draws beyond the integer range";
    return {};
}
} // namespace tollvane::assets
