-- Run by ardour7-lua (headless Ardour) from ardour_session_test.sh. TOLLVANE_SESSION_MODE "create"
-- makes a session with a MIDI track holding the LV2 and the VST3 and sets a few parameters, and a
-- second MIDI track holding the MIDI edition's LV2 and VST3 followed by Ardour's own synth (ACE
-- Reasonable Synth), with a few of the edition's parameters set, a third holding only that synth,
-- its input taken from the edition's track's MIDI output, and a fourth with the edition's LV2 alone
-- before the synth; "reopen" loads it again. Both roll the
-- transport for two seconds, print the values the plug-ins hold ("lv2 ID VALUE", "vst3 INDEX VALUE";
-- the edition's VST3 as "midi-vst3 INDEX VALUE"), what Ardour made of the edition's outputs
-- ("midiout FORMAT PLUGIN_INFO CONFIGURED", their MIDI channel counts) and the loudest each synth
-- played ("meter TRACK DB"), and save.
local mode, dir = os.getenv("TOLLVANE_SESSION_MODE"), os.getenv("TOLLVANE_SESSION_DIR")
-- Ardour's own dummy backend: no sound card and no JACK server needed.
ARDOUR.config():set_hide_dummy_backend(false)
ARDOUR.config():set_plugin_path_vst3(os.getenv("TOLLVANE_VST3_DIR")) -- both editions' folders, ":" between
AudioEngine:set_backend("None (Dummy)", "", "")
local s
if mode == "create" then
  s = create_session(dir, "host", 48000)
else
  s = load_session(dir, "host")
end
assert(s, "no session")

local lv2uri = "http://brasket.invalid/plugins/tollvane-dav"
local midi_lv2uri = "http://brasket.invalid/plugins/tollvane-dav-midi"
local synth_uri = "https://community.ardour.org/node/7596" -- ACE Reasonable Synth, shipped with Ardour
-- The same as ardour_session_test.sh expects back: in the LV2's own units, the VST3's normalised.
local lv2set = { density = 12.5, key = 7, section = 3 }
local vst3set = { [0] = 0.125, [4] = 7 / 11, [6] = 4 / 5 } -- density 12.5, key 7 (G), style 5
local midi_lv2set = { density = 40, key = 2 }
local midi_vst3set = { [0] = 0.3, [4] = 5 / 11 } -- density 30, key 5 (F)

-- The LV2's parameters as Ardour shows them: property controls named after their URIs.
local function lv2_controls(proc, uri)
  local found = {}
  local auto = proc:to_insert():to_automatable()
  for param in auto:all_automatable_params():iter() do
    local ctl = auto:automation_control(param, false)
    local name = ctl:name()
    local id = name:match(":(%w+)$")
    if id and name:find(uri .. ":" .. id, 1, true) then found[id] = ctl end
  end
  return found
end

-- A track's plug-ins by name, the LV2 and the VST3 told apart by format.
local function plugins(track, name)
  local lv2, vst3
  local i = 0
  while true do
    local proc = track:nth_plugin(i)
    if proc:isnil() then break end
    local info = proc:to_insert():plugin(0):get_info()
    if info.name == name then
      if info.type == ARDOUR.PluginType.LV2 then lv2 = proc else vst3 = proc end
    end
    i = i + 1
  end
  return lv2, vst3
end

local function insert(s, track, id, format)
  local p = ARDOUR.LuaAPI.new_plugin(s, id, format, "")
  assert(not p:isnil(), "could not load " .. id)
  assert(track:add_processor_by_index(p, -1, nil, true) == 0, "could not insert " .. id)
end

local function new_midi_track(s, name)
  return s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), false, ARDOUR.PluginInfo(), nil, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front()
end

local function set_values(lv2, uri, lv2values, vst3, vst3values)
  local controls = lv2_controls(lv2, uri)
  for id, value in pairs(lv2values) do controls[id]:set_value(value, PBD.GroupControlDisposition.NoGroup) end
  for index, value in pairs(vst3values) do ARDOUR.LuaAPI.set_processor_param(vst3, index, value) end
end

if mode == "create" then
  local track = new_midi_track(s, "Pattern")
  insert(s, track, lv2uri, ARDOUR.PluginType.LV2)
  insert(s, track, "Tollvane Dav", ARDOUR.PluginType.VST3)
  local lv2, vst3 = plugins(track, "Tollvane Dav")
  set_values(lv2, lv2uri, lv2set, vst3, vst3set)

  -- The edition first, an instrument after it: the edition's MIDI output plays the synth (the
  -- VST3's, which replaces whatever MIDI reaches it).
  local edition = new_midi_track(s, "Edition")
  insert(s, edition, midi_lv2uri, ARDOUR.PluginType.LV2)
  insert(s, edition, "Tollvane Dav MIDI", ARDOUR.PluginType.VST3)
  insert(s, edition, synth_uri, ARDOUR.PluginType.LV2)
  lv2, vst3 = plugins(edition, "Tollvane Dav MIDI")
  set_values(lv2, midi_lv2uri, midi_lv2set, vst3, midi_vst3set)

  -- The LV2 alone before the synth: LV2 hosts report the song's position only when it changes.
  local lv2only = new_midi_track(s, "EditionLV2")
  insert(s, lv2only, midi_lv2uri, ARDOUR.PluginType.LV2)
  insert(s, lv2only, synth_uri, ARDOUR.PluginType.LV2)
  -- The same values as the other track's, so that either saved state reads as set.
  local controls = lv2_controls(plugins(lv2only, "Tollvane Dav MIDI"), midi_lv2uri)
  for id, value in pairs(midi_lv2set) do controls[id]:set_value(value, PBD.GroupControlDisposition.NoGroup) end

  -- The edition's track has a MIDI output port, which Ardour leaves unconnected: routed to another
  -- track's input, it plays that track's instrument.
  local synth = new_midi_track(s, "Synth")
  insert(s, synth, synth_uri, ARDOUR.PluginType.LV2)
  synth:input():disconnect_all(nil)
  assert(synth:input():connect(synth:input():midi(0), edition:output():midi(0):name(), nil) == 0, "could not route the edition's MIDI")
end

local tracks = {}
for r in s:get_routes():iter() do if not r:to_track():isnil() then tracks[r:name()] = r:to_track() end end
local edition = tracks["Edition"]
assert(edition and tracks["Synth"] and tracks["EditionLV2"], "no tracks Edition, EditionLV2 and Synth")
-- The meters hold the loudest level since this reset.
for _, name in ipairs({ "Edition", "EditionLV2", "Synth" }) do tracks[name]:peak_meter():reset_max() end

s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(2000000)
print("rolled to sample", s:transport_sample())
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(200000)

local track = tracks["Pattern"]
local lv2, vst3 = plugins(track, "Tollvane Dav")
for id, ctl in pairs(lv2_controls(lv2, lv2uri)) do print("lv2", id, ctl:get_value()) end
for i = 0, 10 do print("vst3", i, (ARDOUR.LuaAPI.get_processor_param(vst3, i, true))) end

lv2, vst3 = plugins(edition, "Tollvane Dav MIDI")
assert(lv2 and vst3, "the edition's plug-ins are not on its track")
for i = 0, 10 do print("midi-vst3", i, (ARDOUR.LuaAPI.get_processor_param(vst3, i, true))) end
for format, proc in pairs({ LV2 = lv2, VST3 = vst3 }) do
  local pi = proc:to_insert()
  print("midiout", format, pi:plugin(0):get_info().n_outputs:n_midi(), pi:output_streams():n_midi())
end
-- Each track's meter: its MIDI channel first, then the synth's two audio channels.
for _, name in ipairs({ "Edition", "EditionLV2", "Synth" }) do
  local meter = tracks[name]:peak_meter()
  print("meter", name, math.max(meter:meter_level(1, ARDOUR.MeterType.MeterMaxPeak), meter:meter_level(2, ARDOUR.MeterType.MeterMaxPeak)))
end
s:save_state("", false, false, false, false, false)
close_session()
