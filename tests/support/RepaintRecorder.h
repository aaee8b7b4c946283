/*
 * Gives a test a window whose native side is fake. When the window is put on the desktop, JUCE
 * asks createNewPeer for a peer, and this peer records each repaint request in the window's
 * repaints list instead of drawing. The peer keeps only a bounds rectangle, which it uses to map
 * points and to hit-test. Every other window operation does nothing or returns a fixed answer, and
 * focus is always reported.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tollvane::test
{
// A window that draws nothing and records every area its content asks to repaint, so a test can
// tell what a piece of code repainted. Put the component under test inside it at (0, 0).
class RepaintRecordingWindow : public juce::Component
{
public:
    RepaintRecordingWindow() { setOpaque (true); }

    // One entry per request, in call order and not merged, in the peer's coordinates.
    std::vector<juce::Rectangle<int>> repaints;

    // JUCE calls this when the window is added to the desktop; no native window is made, since the
    // peer has no handle.
    juce::ComponentPeer* createNewPeer (int peerStyle, void*) override { return new Peer (*this, peerStyle); }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (RepaintRecordingWindow& w, int flags) : juce::ComponentPeer (w, flags), window (w) {}

        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;

        void repaint (const juce::Rectangle<int>& area) override { window.repaints.push_back (area); }

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        // The stored bounds are the peer's only state: the two conversions shift points by their
        // top-left corner, and contains tests against their size.
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (ComponentPeer*) override {}
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        RepaintRecordingWindow& window;
        juce::Rectangle<int> bounds;
    };
};
} // namespace tollvane::test
