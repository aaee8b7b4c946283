-- Run by ardour7-lua (headless Ardour) from ardour_session_test.sh. TOLLVANE_SESSION_MODE "create"
-- makes a session with a MIDI track holding the LV2 and the VST3 and sets a few parameters;
-- "reopen" loads it again. Both roll the transport for two seconds, print the values the
-- plug-ins hold ("lv2 ID VALUE", "vst3 INDEX VALUE") and save.
local mode, dir = os.getenv("TOLLVANE_SESSION_MODE"), os.getenv("TOLLVANE_SESSION_DIR")
-- Ardour's own dummy backend: no sound card and no JACK server needed.
ARDOUR.config():set_hide_dummy_backend(false)
ARDOUR.config():set_plugin_path_vst3(os.getenv("TOLLVANE_VST3_DIR"))
AudioEngine:set_backend("None (Dummy)", "", "")
local s
if mode == "create" then
  s = create_session(dir, "host", 48000)
else
  s = load_session(dir, "host")
end
assert(s, "no session")

local lv2uri = "http://brasket.invalid/plugins/tollvane-dav"
-- The same as ardour_session_test.sh expects back: in the LV2's own units, the VST3's normalised.
local lv2set = { density = 12.5, key = 7, section = 3 }
local vst3set = { [0] = 0.125, [4] = 7 / 11, [6] = 4 / 5 } -- density 12.5, key 7 (G), style 5

-- The LV2's parameters as Ardour shows them: property controls named after their URIs.
local function lv2_controls(proc)
  local found = {}
  local auto = proc:to_insert():to_automatable()
  for param in auto:all_automatable_params():iter() do
    local ctl = auto:automation_control(param, false)
    local name = ctl:name()
    local id = name:match(":(%w+)$")
    if id and name:find(lv2uri, 1, true) then found[id] = ctl end
  end
  return found
end

-- The track's two plug-ins, told apart by format.
local function plugins(track)
  local lv2, vst3
  local i = 0
  while true do
    local proc = track:nth_plugin(i)
    if proc:isnil() then break end
    local plug = proc:to_insert():plugin(0)
    if plug:get_info().type == ARDOUR.PluginType.LV2 then lv2 = proc else vst3 = proc end
    i = i + 1
  end
  return lv2, vst3
end

if mode == "create" then
  local tl = s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), false, ARDOUR.PluginInfo(), nil, nil, 1, "Pattern", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
  local track = tl:front()
  for _, format in ipairs({ { lv2uri, ARDOUR.PluginType.LV2 }, { "Tollvane Dav", ARDOUR.PluginType.VST3 } }) do
    local p = ARDOUR.LuaAPI.new_plugin(s, format[1], format[2], "")
    assert(not p:isnil(), "could not load " .. format[1])
    assert(track:add_processor_by_index(p, -1, nil, true) == 0, "could not insert " .. format[1])
  end
  local lv2, vst3 = plugins(track)
  local controls = lv2_controls(lv2)
  for id, value in pairs(lv2set) do controls[id]:set_value(value, PBD.GroupControlDisposition.NoGroup) end
  for index, value in pairs(vst3set) do ARDOUR.LuaAPI.set_processor_param(vst3, index, value) end
end

s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(2000000)
print("rolled to sample", s:transport_sample())
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(200000)

local track
for r in s:get_routes():iter() do if not r:to_track():isnil() then track = r:to_track() end end
local lv2, vst3 = plugins(track)
for id, ctl in pairs(lv2_controls(lv2)) do print("lv2", id, ctl:get_value()) end
for i = 0, 10 do print("vst3", i, (ARDOUR.LuaAPI.get_processor_param(vst3, i, true))) end
s:save_state("", false, false, false, false, false)
close_session()
