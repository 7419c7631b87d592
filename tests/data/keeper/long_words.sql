-- Rows whose words are longer than the printouts' laid-out columns: a
-- reflector of one long word, a setting of several, a matrix name longer
-- than its column, as catalogues in other languages hold them.
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       cPicture, cPictureDefault, cCatalog, dFlashedArea, nIP, nFlags) VALUES
  (0, 'Gamma', 'Vidro plano', 'Assimetrico', 'VSAP', 150, 'Feixe largo extensivo', 'GenericAreaFlood150', 1,
   '', '', '', 0.1094, 3, 0),
  (0, 'Gamma', 'Policarbonato', 'Rotacionalmente', 'Iodetos', 70, 'Generic', 'GenericRoadLong70', 1,
   '', '', '', 0.16, 3, 0);
