#pragma once
// Writes a tiny MPEG-4 clip for the video tests: frames of one flat colour
// each (frame i has red = 20 * i), at the given rate.
#include <filesystem>

bool WriteTestClip(const std::filesystem::path& path, int width, int height, int frames, int fps);
