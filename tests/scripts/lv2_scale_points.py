#!/usr/bin/env python3
"""Reads the installed bundle with lilv, the library LV2 hosts read plug-in data with (loaded
through ctypes), and checks that the scale points of every discrete parameter lie on the
parameter's own range and name its whole steps in order: choice i has the value i.

Usage: lv2_scale_points.py PLUGIN_URI   (LV2_PATH must lead to the bundle)
"""
import ctypes
import sys

LV2 = "http://lv2plug.in/ns/lv2core#"
RDF_VALUE = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value"
RDFS_LABEL = "http://www.w3.org/2000/01/rdf-schema#label"

# id: the labels in order
CHOICES = {
    "fillLength": ["1 Bar", "2 Bars", "4 Bars", "8 Bars", "12 Bars", "16 Bars"],
    "key": ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"],
    "section": ["Verse", "Chorus", "Drop", "Break"],
    "style": ["Style 1", "Style 2", "Style 3", "Style 4", "Style 5", "Style 6"],
    "playMode": ["Chord", "Arp", "Melody", "Mono"],
}


def load_lilv():
    lilv = ctypes.CDLL("liblilv-0.so.0")
    p = ctypes.c_void_p
    for name, result, arguments in [
        ("lilv_world_new", p, []),
        ("lilv_world_load_all", None, [p]),
        ("lilv_world_load_resource", ctypes.c_int, [p, p]),
        ("lilv_new_uri", p, [p, ctypes.c_char_p]),
        ("lilv_world_find_nodes", p, [p, p, p, p]),
        ("lilv_world_get", p, [p, p, p, p]),
        ("lilv_nodes_begin", p, [p]),
        ("lilv_nodes_next", p, [p, p]),
        ("lilv_nodes_is_end", ctypes.c_bool, [p, p]),
        ("lilv_nodes_get", p, [p, p]),
        ("lilv_node_as_float", ctypes.c_float, [p]),
        ("lilv_node_as_string", ctypes.c_char_p, [p]),
    ]:
        function = getattr(lilv, name)
        function.restype = result
        function.argtypes = arguments
    return lilv


def main():
    plugin_uri = sys.argv[1]
    lilv = load_lilv()
    world = lilv.lilv_world_new()
    lilv.lilv_world_load_all(world)
    uri = lambda text: lilv.lilv_new_uri(world, text.encode())
    get = lambda subject, predicate: lilv.lilv_world_get(world, subject, uri(predicate), None)
    # Hosts load a plug-in's data files when they use it.
    assert lilv.lilv_world_load_resource(world, uri(plugin_uri)) > 0, f"no data files for {plugin_uri}"

    for parameter, labels in CHOICES.items():
        node = uri(f"{plugin_uri}:{parameter}")
        minimum, maximum = get(node, LV2 + "minimum"), get(node, LV2 + "maximum")
        assert minimum and maximum, f"{parameter}: no range"
        low, high = lilv.lilv_node_as_float(minimum), lilv.lilv_node_as_float(maximum)

        points = {}
        nodes = lilv.lilv_world_find_nodes(world, node, uri(LV2 + "scalePoint"), None)
        iterator = lilv.lilv_nodes_begin(nodes)
        while not lilv.lilv_nodes_is_end(nodes, iterator):
            point = lilv.lilv_nodes_get(nodes, iterator)
            label = lilv.lilv_node_as_string(get(point, RDFS_LABEL)).decode()
            points[label] = lilv.lilv_node_as_float(get(point, RDF_VALUE))
            iterator = lilv.lilv_nodes_next(nodes, iterator)

        expected = {label: float(i) for i, label in enumerate(labels)}
        assert (low, high) == (0.0, len(labels) - 1.0), f"{parameter}: range {low}..{high}"
        assert points == expected, f"{parameter}: scale points {points}, expected {expected}"
        print(f"ok: {parameter} scale points {low:g}..{high:g} by name")


if __name__ == "__main__":
    main()
