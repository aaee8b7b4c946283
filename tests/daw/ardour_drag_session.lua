-- Run by ardour7-lua from ardour_drag_test.py: an empty session "drag" at 48 kHz with one MIDI
-- track, "MIDI 1", for Ardour's window to open.
ARDOUR.config():set_hide_dummy_backend(false)
AudioEngine:set_backend("None (Dummy)", "", "")
local s = create_session(os.getenv("TOLLVANE_SESSION_DIR"), "drag", 48000)
assert(s, "no session")
s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), false, ARDOUR.PluginInfo(), nil, nil, 1, "MIDI", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
s:save_state("", false, false, false, false, false)
close_session()
print("session made")
