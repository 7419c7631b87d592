-- A small catalogue for the catalogue procedures, added to the delivered empty
-- schema. Reflection tables in stored order (not sorted): R2 0.07, C1 0.1,
-- N'7 0.09 (a number with an apostrophe), R3 without Qo. One luminaire with
-- its lamp, so that a browser initialised on it lists one row.
INSERT INTO hvRTable (cNumber, dQo) VALUES ('R2', 0.07), ('C1', 0.1), ('N''7', 0.09), ('R3', NULL);

INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('SON-T', 150, 17500, 0.92, 0);

INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage,
                       cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags)
VALUES (7, 0, 'Road S', 'Glass', 'Alu', 'SON-T', 150, 'Pos 1', 'peak200', 6, 0, 3, 1);
