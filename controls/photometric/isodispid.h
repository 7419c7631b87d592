// DISPIDs of the iso diagram's properties.
#pragma once

namespace hv::photometric::iso_dispid {
constexpr int Appearance = 1, Border = 2, Isotropic = 3, IsoScale = 4, Mode = 5, TitleOfGraph = 6,
              Comment = 7, FontOfTitle = 8, Levels = 9, CountX = 10, CountY = 11, SpaceX = 12,
              SpaceY = 13, Offset = 14, DecimalAxis = 15, DecimalValue = 16, Unit = 17,
              UserMode = 18, GridLine = 19, Shading = 20, Ranges = 22, LegendPosition = 23,
              DecimalAngle = 24, Regions = 28, LabelBorder = 30, x = 31, y = 32, YAxis = 33;
}  // namespace hv::photometric::iso_dispid
