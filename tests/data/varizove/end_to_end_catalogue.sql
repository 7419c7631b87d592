-- The catalogue of the main program's end-to-end runs, added to the delivered
-- empty schema: one reflection table RT7 (Qo 0.07; its file RT7.typ is
-- tests/data/calculation/rtable.typ) and one luminaire, ID 7, whose matrix is
-- the isotropic MAT table iso250 (250 cd/klm in every direction; its file
-- iso250.mat is tests/data/calculation/isotropic.mat, as MAT file names take
-- the matrix's first six characters), with a 10 klm lamp.
INSERT INTO hvRTable (cNumber, dQo) VALUES ('RT7', 0.07);

INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('HST', 100, 10, 0.9, 0);

INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage,
                       cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags)
VALUES (7, 0, 'Even road', 'Glass', 'Alu', 'HST', 100, 'Pos 1', 'iso250', 1, 0, 6, 1);
