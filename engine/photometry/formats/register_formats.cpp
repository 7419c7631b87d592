#include "engine/photometry/formats/formats.h"

namespace hv {

void RegisterFormatReaders() {
  RegisterMatrixReader(hvINRFormat, &ReadINR);
  RegisterMatrixReader(hvIESFormat, &ReadIES);
  RegisterMatrixReader(hvCENFormat, &ReadCEN);
  RegisterMatrixReader(hvCIBFormat, &ReadCIB);
  RegisterMatrixReader(hvEULUMDATFormat, &ReadEULUMDAT);
  RegisterMatrixReader(hvPHILLUMFormat, &ReadPHILLUM);
  RegisterMatrixReader(hvCIEFormat, &ReadCIE);
  RegisterMatrixReader(hvCDFFormat, &ReadCDF);
}

}  // namespace hv
