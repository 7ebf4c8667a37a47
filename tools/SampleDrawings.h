// Drawings made by the project's own tools: the small sample that the README
// separates, and the large generated drawings of the benchmark. Both are built
// in memory and written with the drawing model's writer.
#pragma once

#include <cstdint>
#include <string>

#include "EntityBuilder.h"
#include "jww/Drawing.h"

namespace sample {

/// Four paper frames of different sizes (A3 and A4 portrait in the upper row,
/// A2 and A4 in the lower one), name texts (one frame with two names, one of
/// them limited to layer 0, one frame without a name), a few entities of each
/// kind in every frame, a block definition with its inserts, and a stray line
/// outside every frame.
void BuildSampleDrawing(jww::TJwwData& D);

/// About Entities entities over Frames A3 frames on a grid: the frame sides,
/// one name text per frame, and lines, arcs, points, texts and solids spread
/// over the frames.
void BuildBenchDrawing(jww::TJwwData& D, int64_t Entities, int32_t Frames);

/// The frame search's hard case: the four sides of one A3 frame, each copied
/// Copies times, the fourth side missing its corner by 1e-6, so that no frame
/// closes.
void BuildNearFramesDrawing(jww::TJwwData& D, int32_t Copies);

/// Lines of the frame attributes, horizontal and vertical, that never join
/// into a frame.
void BuildOpenFrameLinesDrawing(jww::TJwwData& D, int32_t Lines);

/// Frames A3 frames in a row, each with Texts / Frames image texts naming
/// "img0.bmp" to "img9.bmp"; the image section is the caller's to append.
void BuildImageTextDrawing(jww::TJwwData& D, int32_t Frames, int32_t Texts);

/// Writes D in format Version; false when the file could not be written.
bool WriteDrawing(jww::TJwwData& D, const std::string& Path, int32_t Version);

}  // namespace sample
