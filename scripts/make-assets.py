#!/usr/bin/python3
"""Draws the editor's artwork into assets/: the knob filmstrips, the detect-key button, the wood
texture of the side cheeks and the two icons; and the standalone app's desktop icon. Everything is computed from fixed seeds, so running
it again gives the same files. Needs Debian's python3-numpy and python3-pil.

    scripts/make-assets.py [output folder]      (default: assets/ of the checkout)
"""

import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image

SUPERSAMPLE = 3
# Knob frames are drawn for a 2x screen: the editor shows the main knobs about 55 pixels wide at
# 1x and shrinks the frames to the size each screen needs. The fine machining keeps the ring
# count of the original 96-pixel frames, so the knobs look the same at every size.
KNOB_FRAME = 192
RING_DETAIL = 96
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

# Knob strips show the value v at the angle 150° + 240° v (clockwise from the positive x axis,
# y down). The look and feel picks frame round((v + 1/12) (F - 1)), so frame k shows
# v = k / (F - 1) - 1/12.
def frame_angle(k, frames):
    v = k / (frames - 1) - 1.0 / 12.0
    return math.radians(150.0 + 240.0 * v)


def polar_grid(size):
    """Pixel-centre coordinates relative to the image centre, in units of the image size."""
    n = size * SUPERSAMPLE
    c = (np.arange(n) + 0.5) / n - 0.5
    x, y = np.meshgrid(c, c)
    return x, y, np.hypot(x, y), np.arctan2(y, x)


def disk(r, radius, soft=0.004):
    return np.clip((radius - r) / soft + 0.5, 0.0, 1.0)


def over(canvas, rgb, alpha):
    """Composites a layer (rgb as an HxWx3 array or a colour, alpha HxW) over an RGBA canvas."""
    a = alpha[..., None]
    canvas[..., :3] = np.asarray(rgb) * a + canvas[..., :3] * (1.0 - a)
    canvas[..., 3:] = a + canvas[..., 3:] * (1.0 - a)


def shade(value, tint=(1.0, 1.0, 1.0)):
    return np.clip(value[..., None] * np.asarray(tint), 0.0, 1.0)


def to_image(canvas, size):
    """Premultiplied float canvas to an 8-bit RGBA image, box-filtered down to its final size."""
    n = canvas.shape[0]
    c = canvas.reshape(size, n // size, size, n // size, 4).mean(axis=(1, 3))
    alpha = c[..., 3:]
    rgb = np.where(alpha > 1e-6, c[..., :3] / np.maximum(alpha, 1e-6), 0.0)
    rgba = np.concatenate([rgb, alpha], axis=-1)
    return Image.fromarray(np.round(np.clip(rgba, 0, 1) * 255).astype(np.uint8), "RGBA")


LIGHT = math.radians(-125.0)  # light from the upper left


def drop_shadow(canvas, x, y, radius, strength=0.55):
    r = np.hypot(x - 0.012, y - 0.03)
    over(canvas, (0.0, 0.0, 0.0), np.clip((radius - r) / 0.05, 0.0, 1.0) * strength)


def machined_knob(size, angle, skirt=0.44, cap=0.33):
    """Dark anodised knob: knurled skirt that turns, a bevel, a machined cap and an ivory notch."""
    x, y, r, phi = polar_grid(size)
    canvas = np.zeros(x.shape + (4,))
    drop_shadow(canvas, x, y, skirt + 0.02)

    facing = np.cos(phi - LIGHT)  # +1 on the lit side
    knurl = 0.5 + 0.5 * np.cos(48 * (phi - angle))
    skirt_value = 0.13 + 0.05 * facing * (r / skirt) + 0.05 * knurl * (r > cap + 0.05)
    over(canvas, shade(skirt_value, (1.0, 0.97, 0.93)), disk(r, skirt))
    rim = np.clip(1.0 - abs(r - skirt + 0.01) / 0.012, 0, 1) * (0.5 + 0.5 * facing)
    over(canvas, (0.62, 0.6, 0.57), rim * 0.45 * disk(r, skirt))

    bevel_in, bevel_out = cap, cap + 0.035
    bevel = (r >= bevel_in - 0.002) & (r <= bevel_out)
    over(canvas, shade(0.2 + 0.22 * facing), bevel * disk(r, bevel_out, 0.006))

    # Circular machining on the cap reflects the light in two opposite lobes.
    lobes = np.abs(np.cos(phi - LIGHT - math.pi / 2)) ** 6
    rings = 0.012 * np.sin(r * RING_DETAIL * SUPERSAMPLE * 1.1)
    cap_value = 0.2 + 0.2 * lobes + rings - 0.05 * (r / cap)
    over(canvas, shade(cap_value, (1.0, 0.98, 0.95)), disk(r, cap))
    over(canvas, (0.0, 0.0, 0.0), np.clip(1.0 - abs(r - cap) / 0.008, 0, 1) * 0.6)

    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    notch = (along > cap + 0.045) & (along < skirt - 0.015)
    over(canvas, (0.93, 0.89, 0.82), notch * np.clip((0.012 - abs(across)) / 0.004 + 0.5, 0, 1))
    return to_image(canvas, size)


def selector_knob(size, angle):
    """Chicken-head selector: a dark round base under a tapered pointer bar that turns."""
    x, y, r, phi = polar_grid(size)
    canvas = np.zeros(x.shape + (4,))
    drop_shadow(canvas, x, y, 0.44)
    facing = np.cos(phi - LIGHT)
    over(canvas, shade(0.12 + 0.05 * facing * r / 0.42), disk(r, 0.42))
    over(canvas, (0.55, 0.53, 0.5), np.clip(1.0 - abs(r - 0.41) / 0.01, 0, 1) * (0.25 + 0.25 * facing))

    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    half_width = 0.11 - 0.07 * np.clip((along + 0.2) / 0.62, 0, 1)
    bar = np.clip((half_width - abs(across)) / 0.006 + 0.5, 0, 1) * (along > -0.24) * (along < 0.42)
    bar = np.maximum(bar, disk(np.hypot(along + 0.2, across), 0.11))
    bar_light = 0.25 + 0.12 * np.clip(-(x + y), -0.4, 0.4) + 0.06 * np.exp(-((across / 0.03) ** 2))
    shadow = np.clip((half_width - abs(across - 0.02)) / 0.02, 0, 1) * (along > -0.22) * (along < 0.43)
    over(canvas, (0.0, 0.0, 0.0), shadow * 0.35)
    over(canvas, shade(bar_light, (1.0, 0.97, 0.92)), bar)
    line = (along > 0.06) & (along < 0.38)
    over(canvas, (0.94, 0.9, 0.83), line * np.clip((0.011 - abs(across)) / 0.004 + 0.5, 0, 1))
    return to_image(canvas, size)


SWITCH_SCALE = 0.72
SWITCH_RAISE = 0.11


def stainless_switch(size, angle):
    """Brushed steel switch knob with an orange-tipped indicator; lighter than the main knobs.

    Drawn smaller and above the frame's centre: the editor sets its INT/TRACK caption over the
    lower part of the switch's box, and the caption must stay readable."""
    x, y, _, _ = polar_grid(size)
    x, y = x / SWITCH_SCALE, (y + SWITCH_RAISE) / SWITCH_SCALE
    r, phi = np.hypot(x, y), np.arctan2(y, x)
    canvas = np.zeros(x.shape + (4,))
    drop_shadow(canvas, x, y, 0.42, 0.6)
    facing = np.cos(phi - LIGHT)
    over(canvas, shade(0.16 + 0.08 * facing), disk(r, 0.42))
    lobes = np.abs(np.cos(phi - LIGHT - math.pi / 2)) ** 4
    steel = 0.42 + 0.3 * lobes + 0.015 * np.sin(r * RING_DETAIL * SUPERSAMPLE * 1.3) - 0.1 * (r / 0.3)
    over(canvas, shade(steel, (0.97, 0.98, 1.0)), disk(r, 0.31))
    over(canvas, (0.0, 0.0, 0.0), np.clip(1.0 - abs(r - 0.31) / 0.01, 0, 1) * 0.55)
    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    groove = (along > 0.02) & (along < 0.29)
    over(canvas, (0.1, 0.1, 0.11), groove * np.clip((0.02 - abs(across)) / 0.005 + 0.5, 0, 1))
    tip = (along > 0.33) & (along < 0.41)
    over(canvas, (0.82, 0.5, 0.24), tip * np.clip((0.018 - abs(across)) / 0.005 + 0.5, 0, 1))
    return to_image(canvas, size)


def push_button(size):
    """Round push button: dark bezel, a white ring broken at the top, a soft-domed cap."""
    x, y, r, phi = polar_grid(size)
    canvas = np.zeros(x.shape + (4,))
    drop_shadow(canvas, x, y, 0.47, 0.5)
    facing = np.cos(phi - LIGHT)
    over(canvas, shade(0.1 + 0.06 * facing), disk(r, 0.46))
    ring = np.clip(1.0 - abs(r - 0.365) / 0.03, 0, 1)
    gap = np.abs(np.angle(np.exp(1j * (phi + math.pi / 2)))) > 0.32
    over(canvas, (0.93, 0.91, 0.86), ring * gap)
    dome = 0.17 + 0.14 * np.exp(-(((x + 0.08) ** 2 + (y + 0.1) ** 2) / 0.02)) - 0.06 * r / 0.3
    over(canvas, shade(dome, (1.0, 0.97, 0.92)), disk(r, 0.29))
    over(canvas, (0.0, 0.0, 0.0), np.clip(1.0 - abs(r - 0.29) / 0.008, 0, 1) * 0.6)
    return to_image(canvas, size)


def strip(frames, vertical=True):
    w, h = frames[0].size
    out = Image.new("RGBA", (w, h * len(frames)) if vertical else (w * len(frames), h))
    for k, frame in enumerate(frames):
        out.paste(frame, (0, k * h) if vertical else (k * w, 0))
    return out


def png_bytes(image):
    import io

    buffer = io.BytesIO()
    image.save(buffer, "PNG", optimize=True)
    return buffer.getvalue()


def write_knob_container(path, image):
    """The "KM" form: an 8-byte header of our own in place of the PNG signature."""
    data = png_bytes(image)
    assert data.startswith(PNG_SIGNATURE)
    path.write_bytes(b"KMTV\x01\x00\x00\x00" + data[len(PNG_SIGNATURE):])


def smooth_noise(rng, shape, cells):
    small = rng.random((max(2, shape[0] // cells[0]), max(2, shape[1] // cells[1])))
    image = Image.fromarray((small * 255).astype(np.uint8), "L").resize((shape[1], shape[0]), Image.BICUBIC)
    return np.asarray(image, dtype=float) / 255.0


def wood_texture(width=704, height=48, seed=7):
    """Oiled wood with the grain along x; the loader turns it upright for the side cheeks."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:height, 0:width].astype(float)
    warp = 7.0 * smooth_noise(rng, (height, width), (12, 90)) + 2.5 * smooth_noise(rng, (height, width), (6, 30))
    growth = np.sin((y + warp) * 0.9) * 0.5 + 0.5
    growth = growth ** 3
    fibres = smooth_noise(rng, (height, width), (1, 60)) * 0.6 + smooth_noise(rng, (height, width), (1, 12)) * 0.4
    figure = smooth_noise(rng, (height, width), (24, 220))
    t = np.clip(0.55 + 0.25 * figure - 0.45 * growth - 0.25 * (fibres - 0.5), 0, 1)
    dark = np.array([0x4A, 0x27, 0x10], float)
    light = np.array([0xB5, 0x69, 0x32], float)
    rgb = dark + (light - dark) * t[..., None]
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def app_icon(size=256):
    """The standalone app's desktop icon: a dark panel with a loop of notes and a main knob."""
    x, y, _, _ = polar_grid(size)
    canvas = np.zeros(x.shape + (4,))
    half, corner = 0.46, 0.1
    qx, qy = np.maximum(np.abs(x) - half + corner, 0), np.maximum(np.abs(y) - half + corner, 0)
    panel = disk(np.hypot(qx, qy), corner)
    over(canvas, shade(0.16 - 0.06 * (y + 0.5), (1.0, 0.95, 0.88)), panel)
    for row in np.arange(-0.3, 0.32, 0.075):
        over(canvas, (0.3, 0.28, 0.25), panel * np.clip(1.0 - abs(y - row) / 0.004, 0, 1) * 0.5)
    # A short phrase on the roll: (start, length, row), in units of the panel.
    for start, length, row in ((-0.36, 0.14, 3), (-0.2, 0.1, 1), (-0.08, 0.14, 2), (0.08, 0.1, 0), (0.2, 0.16, 1)):
        top = -0.3 + 0.075 * row
        bar = (np.clip((x - start) / 0.004, 0, 1) * np.clip((start + length - x) / 0.004, 0, 1)
               * np.clip((y - top) / 0.004, 0, 1) * np.clip((top + 0.06 - y) / 0.004, 0, 1))
        over(canvas, (0.86, 0.53, 0.25), bar)
    icon = to_image(canvas, size)
    knob_size = size * 7 // 16
    knob = machined_knob(knob_size, frame_angle(44, 64))
    icon.alpha_composite(knob, (size - knob_size - size // 12, size - knob_size - size // 12))
    return icon


REPEAT_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none"
     stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
  <path d="M4 11.5V10a4 4 0 0 1 4-4h11"/>
  <path d="M16 3l3 3-3 3"/>
  <path d="M20 12.5V14a4 4 0 0 1-4 4H5"/>
  <path d="M8 21l-3-3 3-3"/>
</svg>
"""


def gear_path(cx=12.0, cy=12.0, teeth=8, outer=10.0, inner=7.6):
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for offset, radius in ((-0.3, inner), (-0.18, outer), (0.18, outer), (0.3, inner)):
            points.append((cx + radius * math.cos(a + offset * step * 1.6), cy + radius * math.sin(a + offset * step * 1.6)))
    return "M" + " L".join(f"{px:.2f} {py:.2f}" for px, py in points) + " Z"


def settings_svg():
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none"
     stroke="currentColor" stroke-width="1.6" stroke-linejoin="round">
  <path d="{gear_path()}"/>
  <circle cx="12" cy="12" r="3.2"/>
</svg>
"""


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    out.mkdir(parents=True, exist_ok=True)

    main_frames = 64
    write_knob_container(out / "Moogish_(2).knob",
                         strip([machined_knob(KNOB_FRAME, frame_angle(k, main_frames)) for k in range(main_frames)]))
    selector_frames = 37
    write_knob_container(out / "MiniMoog_Selector.knob",
                         strip([selector_knob(KNOB_FRAME, frame_angle(k, selector_frames)) for k in range(selector_frames)]))
    # Two positions side by side: INT (pointing to ten o'clock) and TRACK (two o'clock).
    switch = strip([stainless_switch(KNOB_FRAME, math.radians(a)) for a in (-150.0, -30.0)], vertical=False)
    (out / "Pe-Vorsk-04-29-2019-3d_stainless_knob_v8.knob").write_bytes(png_bytes(switch))
    (out / "EurorackButton_whitebreak.knob").write_bytes(png_bytes(push_button(96)))
    wood_texture().save(out / "image-7d68841c-f031-4e74-82dc-6f99ba46682d.png", "PNG", optimize=True)
    (out / "repeat.svg").write_text(REPEAT_SVG)
    (out / "settings.svg").write_text(settings_svg())
    (out / "desktop").mkdir(exist_ok=True)
    app_icon().save(out / "desktop" / "tollvane-dav.png", "PNG", optimize=True)


if __name__ == "__main__":
    main()
