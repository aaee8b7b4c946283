-- Run by ardour7-lua from package_install_test.sh: the plug-ins Ardour's scan found under the
-- names "Tollvane Dav" and "Tollvane Dav MIDI" ("plugin FORMAT NAME<tab>PATH", then the MIDI
-- outputs Ardour sees: "midiout FORMAT NAME<tab>COUNT"), then each format of each edition
-- inserted on a MIDI track of a scratch session ("inserted FORMAT NAME"), and how Ardour's
-- controls for the instrument LV2's parameters step ("lv2param ID integer=BOOL toggled=BOOL").
local dir = os.getenv("TOLLVANE_SESSION_DIR")
ARDOUR.config():set_hide_dummy_backend(false)
AudioEngine:set_backend("None (Dummy)", "", "")
local s = create_session(dir, "scan", 48000)
assert(s, "no session")

local formats = { [ARDOUR.PluginType.LV2] = "LV2", [ARDOUR.PluginType.VST3] = "VST3" }
for info in ARDOUR.LuaAPI.list_plugins():iter() do
  if info.name == "Tollvane Dav" or info.name == "Tollvane Dav MIDI" then
    local format = formats[info.type] or "other"
    print("plugin " .. format .. " " .. info.name .. "\t" .. info.path)
    print("midiout " .. format .. " " .. info.name .. "\t" .. info.n_outputs:n_midi())
  end
end

local track = s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), false, ARDOUR.PluginInfo(), nil, nil, 1, "Pattern", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front()
for _, format in ipairs({ { "http://brasket.invalid/plugins/tollvane-dav", ARDOUR.PluginType.LV2, "LV2", "Tollvane Dav" },
                          { "Tollvane Dav", ARDOUR.PluginType.VST3, "VST3", "Tollvane Dav" },
                          { "http://brasket.invalid/plugins/tollvane-dav-midi", ARDOUR.PluginType.LV2, "LV2", "Tollvane Dav MIDI" },
                          { "Tollvane Dav MIDI", ARDOUR.PluginType.VST3, "VST3", "Tollvane Dav MIDI" } }) do
  local p = ARDOUR.LuaAPI.new_plugin(s, format[1], format[2], "")
  if not p:isnil() and track:add_processor_by_index(p, -1, nil, true) == 0 then
    print("inserted " .. format[3] .. " " .. format[4])
    if format[3] == "LV2" and format[4] == "Tollvane Dav" then
      local auto = p:to_automatable()
      for param in auto:all_automatable_params():iter() do
        local control = auto:automation_control(param, false)
        local id = control:name():match(":(%w+)$")
        if id then
          local desc = control:desc()
          print("lv2param " .. id .. " integer=" .. tostring(desc.integer_step) .. " toggled=" .. tostring(desc.toggled))
        end
      end
    end
  end
end
close_session()
