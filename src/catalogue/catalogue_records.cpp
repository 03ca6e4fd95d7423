// The built-in catalogue: 338 text records, read in sequence while the
// program is compiled. Fields are separated by commas; blanks around a field
// do not count. Numbers are read as typed numbers are (the exponent letter D
// is accepted), so the records keep the digits of the original tables.
//
//   1 record    the bounds: highest dimension, prefix and unit index
//  32 records   prefixes: spelling, value, length (long then short, exa to atto)
//   1 record    the seven dimension names
// 304 records   units: name, factor (units in one coherent base quantity),
//               then the exponents of DISTANCE, MASS, TIME, ANGLE,
//               SOLIDANGLE, QUANTITY, CURRENCY
#include "catalogue/catalogue_records.h"

#include <stdexcept>
#include <utility>

#include "numbers/nearest_double.h"

namespace zx {

namespace {

constexpr std::array<std::string_view, kCatalogueRecordCount> kRecords = {
    // Bounds.
    "6, 31, 303",
    // Metric prefixes.
    "Exa, 1D18, 3",
    "e, 1D18, 1",
    "Peta, 1D15, 4",
    "pe, 1D15, 2",
    "Tera, 1D12, 4",
    "t, 1D12, 1",
    "Giga, 1D9, 4",
    "gi, 1D9, 2",
    "Mega, 1D6, 4",
    "ma, 1D6, 2",
    "Kilo, 1D3, 4",
    "k, 1D3, 1",
    "Hecto, 1D2, 5",
    "h, 1D2, 1",
    "Deca, 10, 4",
    "da, 10, 2",
    "Deci, .1, 4",
    "d, .1, 1",
    "Centi, 1D-2, 5",
    "c, 1D-2, 1",
    "Milli, 1D-3, 5",
    "mi, 1D-3, 2",
    "Micro, 1D-6, 5",
    "u, 1D-6, 1",
    "Nano, 1D-9, 4",
    "n, 1D-9, 1",
    "Pico, 1D-12, 4",
    "p, 1D-12, 1",
    "Femto, 1D-15, 5",
    "f, 1D-15, 1",
    "Atto, 1D-18, 4",
    "a, 1D-18, 1",
    // Dimension names.
    "DISTANCE,MASS,TIME,ANGLE,SOLIDANGLE,QUANTITY,CURRENCY",
    // Units.
    "Acre, 2.47105407259363812302686332303D-4, 2, 0, 0, 0, 0, 0, 0",
    "AcreFt, 8.10713087017078481891101775299D-4, 3, 0, 0, 0, 0, 0, 0",
    "Ampere, 1, 0, 0, -1, 0, 0, 1, 0",
    "AmpereHour, .27777777777777777777777777777777D-3, 0, 0, 0, 0, 0, 1, 0",
    "AmpereTurn, 1, 0, 0, -1, 0, 0, 1, 0",
    "Angstrom, 1D10, 1, 0, 0, 0, 0, 0, 0",
    "APdrachm, 257.205946087061641, 0, 1, 0, 0, 0, 0, 0",
    "APscruple, 771.61684593898054, 0, 1, 0, 0, 0, 0, 0",
    "ArcMinute, 3437.7468731973314833671493034093, 0, 0, 0, 1, 0, 0, 0",
    "ArcSecond, 206264.79821011658705189230419849, 0, 0, 0, 1, 0, 0, 0",
    "Are, 0.01, 2, 0, 0, 0, 0, 0, 0",
    "AstronomicalUnit, 6.68449197860962566844919786096D-12, 1, 0, 0, 0, 0, 0, 0",
    "Atmosphere, 9.86923266716012830002467308166D-6, -1, 1, -2, 0, 0, 0, 0",
    "Bar, 1D-5, -1, 1, -2, 0, 0, 0, 0",
    "Barn, 1D28, 2, 0, 0, 0, 0, 0, 0",
    "Barrel, 6.110265857667467, 3, 0, 0, 0, 0, 0, 0",
    "Becquerel, 1, 0, 0, -1, 1, 0, 0, 0",
    "BoardFt, 423.776039448464, 3, 0, 0, 0, 0, 0, 0",
    "BritishThermalUnit, 9.4781339449889105832843629746175D-4, 2, 1, -2, 0, 0, 0, 0",
    "Bushel, 27.49615603738597344, 3, 0, 0, 0, 0, 0, 0",
    "Cable, .00455672207640711577719451735198, 1, 0, 0, 0, 0, 0, 0",
    "CalendarYear, 3.17097919837645865043125317097D-8, 0, 0, 1, 0, 0, 0, 0",
    "Caliber, 39.3700787401574803149606299212, 1, 0, 0, 0, 0, 0, 0",
    "Calorie, .238845896627495939619757332569, 2, 1, -2, 0, 0, 0, 0",
    "CanBarrel, 6.110265857667467, 3, 0, 0, 0, 0, 0, 0",
    "CanCent, 134.4, 0, 0, 0, 0, 0, 0, 1",
    "CanCup, 4399.38504340010942854381551696188182, 3, 0, 0, 0, 0, 0, 0",
    "Candela, 1, 0, 0, 0, 0, 0, 1, 0",
    "CanDollar, 1.344, 0, 0, 0, 0, 0, 0, 1",
    "CanFluidOunce, 35195.0803472008754283505241356950546, 3, 0, 0, 0, 0, 0, 0",
    "CanGallon, 219.969248299088, 3, 0, 0, 0, 0, 0, 0",
    "CanHospTablespoon, 66666.666666666666666666666667, 3, 0, 0, 0, 0, 0, 0",
    "CanHospTeaspoon, 200000.0, 3, 0, 0, 0, 0, 0, 0",
    "CanPint, 1759.75476057656605, 3, 0, 0, 0, 0, 0, 0",
    "CanQuart, 879.877380288283025, 3, 0, 0, 0, 0, 0, 0",
    "CanTablespoon, 70372.9767769176636171710063335, 3, 0, 0, 0, 0, 0, 0",
    "CanTeaspoon, 210970.464135021097046413502109, 3, 0, 0, 0, 0, 0, 0",
    "Carbon12Faraday, 1.036409049923824D-5, 0, 0, 0, 0, 0, 1, 0",
    "Cent, 100, 0, 0, 0, 0, 0, 0, 1",
    "Cental, 2.20462262184877580722973801345D-2, 0, 1, 0, 0, 0, 0, 0",
    "Century, 3.17097919837645865043125317097D-10, 0, 0, 1, 0, 0, 0, 0",
    "ChemicalFaraday, 1.0363156078457382038785147939234D-5, 0, 0, 0, 0, 0, 1, 0",
    "CircularMil, 1.97352515997888328078822594889D9, 2, 0, 0, 0, 0, 0, 0",
    "CoalTub, 2.20462262184877580722973801345D-2, 0, 1, 0, 0, 0, 0, 0",
    "Cord, .275892512277216796336147436958, 3, 0, 0, 0, 0, 0, 0",
    "Coulomb, 1, 0, 0, 0, 0, 0, 1, 0",
    "CubicFt, 35.314666721488590250438010354002, 3, 0, 0, 0, 0, 0, 0",
    "CubicIn, 61023.7440947322839527568818917, 3, 0, 0, 0, 0, 0, 0",
    "CubicCentiMetre, 1.0D6, 3, 0, 0, 0, 0, 0, 0",
    "CubicMetre, 1.0, 3, 0, 0, 0, 0, 0, 0",
    "CubicYard, 1.3079506193143922314977040871851, 3, 0, 0, 0, 0, 0, 0",
    "CUnit, .35314666721488590250438010354002, 3, 0, 0, 0, 0, 0, 0",
    "Curie, 2.70270270270270270270D-11, 0, 0, -1, 1, 0, 0, 0",
    "Day, 1.1574074074074074074074074074D-5, 0, 0, 1, 0, 0, 0, 0",
    "Decade, 3.17097919837645865043125317097D-9, 0, 0, 1, 0, 0, 0, 0",
    "Degree, 57.295787785569368296750927762043, 0, 0, 0, 1, 0, 0, 0",
    "Demiard, 3519.51571463766586, 3, 0, 0, 0, 0, 0, 0",
    "Dram, 564.383453405913045, 0, 1, 0, 0, 0, 0, 0",
    "Drop, 20000000.00000000, 3, 0, 0, 0, 0, 0, 0",
    "Dyne, 1D5, 1, 1, -2, 0, 0, 0, 0",
    "ElectronVolt, 6.241807627488921D18, 2, 1, -2, 0, 0, 0, 0",
    "Ell, .874890638670166229221347331583, 1, 0, 0, 0, 0, 0, 0",
    "EmuCap, 1D-9, -2, -1, 2, 0, 0, 2, 0",
    "EmuCur, 0.1, 0, 0, -1, 0, 0, 1, 0",
    "EmuInd, 1D9, 2, 1, 0, 0, 0, -2, 0",
    "EmuPot, 1D8, 2, 1, -2, 0, 0, -1, 0",
    "EmuRes, 1D9, 2, 1, -1, 0, 0, -2, 0",
    "EsuCap, 898795613877.40427826712205644436, -2, -1, 2, 0, 0, 2, 0",
    "EsuCur, 2997961386.2573450053963304952632, 0, 0, -1, 0, 0, 1, 0",
    "EsuInd, 0.11126440874093195068761404601895D-11, 2, 1, 0, 0, 0, -2, 0",
    "EsuPot, .0033356683011441342272924380399613, 2, 1, -2, 0, 0, -1, 0",
    "EsuRes, 0.11126440874093195068761404601895D-11, 2, 1, -1, 0, 0, -2, 0",
    "Eon, 3.17097919837645865043125317097D-17, 0, 0, 1, 0, 0, 0, 0",
    "Erg, 1D7, 2, 1, -2, 0, 0, 0, 0",
    "Farad, 1, -2, -1, 2, 0, 0, 2, 0",
    "Fathom, 0.546806649168853893263342082239, 1, 0, 0, 0, 0, 0, 0",
    "Ft, 3.28083989501312335958005249343, 1, 0, 0, 0, 0, 0, 0",
    "Fermi, 1.0D15, 1, 0, 0, 0, 0, 0, 0",
    "FluidDram, 281560.622958509508, 3, 0, 0, 0, 0, 0, 0",
    "FootCandle, 9.2903043596611269D-2, -2, 0, 0, 0, 0, 1, 0",
    "FootLambert, .291863431263243303, -2, 0, 0, 0, 0, 1, 0",
    "FootPoundal, 2.37303604570562345D1, 2, 1, -2, 0, 0, 0, 0",
    "FootPoundForce, .7375621211696555, 2, 1, -2, 0, 0, 0, 0",
    "Fortnight, 8.2671957671957671957671957671D-7, 0, 0, 1, 0, 0, 0, 0",
    "FrenchFt, 3.07843292987391354405822424905, 1, 0, 0, 0, 0, 0, 0",
    "FrenchArpent, 1.71024045809816814434292647111D-2, 1, 0, 0, 0, 0, 0, 0",
    "FrenchPerch, .171024045809816814434292647111, 1, 0, 0, 0, 0, 0, 0",
    "Furlong, 4.9709695378986717569394734749D-3, 1, 0, 0, 0, 0, 0, 0",
    "Galileo, 100, 1, 0, -2, 0, 0, 0, 0",
    "Gallon, 219.969248299087787527303682945, 3, 0, 0, 0, 0, 0, 0",
    "GammaMass, 1000000000, 0, 1, 0, 0, 0, 0, 0",
    "GammaMagnetic, 1D9, 0, 1, -1, 0, 0, -1, 0",
    "Gauss, 1D4, 0, 1, -1, 0, 0, -1, 0",
    "Gilbert, 1.2566370858485448205377728143405, 0, 0, -1, 0, 0, 1, 0",
    "Grad, 63.661990481259183242126921637182, 0, 0, 0, 1, 0, 0, 0",
    "Grain, 15432.3583529414306506081660941, 0, 1, 0, 0, 0, 0, 0",
    "Gram, 1000, 0, 1, 0, 0, 0, 0, 0",
    // A gram per metre (a linear density): a thousand of them make one
    // kilogram per metre.
    "GramMetre, 1000, -1, 1, 0, 0, 0, 0, 0",
    "Gray, 1, 2, 0, -2, 0, 0, 0, 0",
    "GregorianMonth, 3.80264862081737171574745241552D-7, 0, 0, 1, 0, 0, 0, 0",
    "GregorianYear, 3.16887385068114309645621034627D-8, 0, 0, 1, 0, 0, 0, 0",
    "Gunter'sChain, 4.9709695378986717569394734749D-2, 1, 0, 0, 0, 0, 0, 0",
    "Hand, 9.8425196850393700787401574803, 1, 0, 0, 0, 0, 0, 0",
    "Hectare, 1.D-4, 2, 0, 0, 0, 0, 0, 0",
    "Henry, 1, 2, 1, 0, 0, 0, -2, 0",
    "Hertz, .15915492554255118342827985674783, 0, 0, -1, 1, 0, 0, 0",
    "HorsePower, 1.34048257372654155495978552278D-3, 2, 1, -3, 0, 0, 0, 0",
    "HorsePowerHour, 3.72506071848971D-7, 2, 1, -2, 0, 0, 0, 0",
    "HospitalTablespoon, 66666.66666666667, 3, 0, 0, 0, 0, 0, 0",
    "HospitalTeaspoon, 200000.0, 3, 0, 0, 0, 0, 0, 0",
    "Hour, 2.77777777777777777777777777778D-4, 0, 0, 1, 0, 0, 0, 0",
    "HourSidereal, 2.7853834219549492085333006515D-4, 0, 0, 1, 0, 0, 0, 0",
    "Hundredweight, .0220462262184877580722973801345, 0, 1, 0, 0, 0, 0, 0",
    "ImpBarrel, 6.110265857667467, 3, 0, 0, 0, 0, 0, 0",
    "ImpGallon, 219.9692422005735, 3, 0, 0, 0, 0, 0, 0",
    "ImpPint, 1759.75166384519817, 3, 0, 0, 0, 0, 0, 0",
    "ImpQuart, 879.876606104759868, 3, 0, 0, 0, 0, 0, 0",
    "In, 39.3700787401574803149606299212, 1, 0, 0, 0, 0, 0, 0",
    "IntLeague, 1.799856011519078D-4, 1, 0, 0, 0, 0, 0, 0",
    "IntNauticalMile, 5.399568034557235D-4, 1, 0, 0, 0, 0, 0, 0",
    "Joule, 1, 2, 1, -2, 0, 0, 0, 0",
    "KilogramForce, .101971621297792824257009274318, 1, 1, -2, 0, 0, 0, 0",
    "Kilopond, .101971621297792824257009274318, 1, 1, -2, 0, 0, 0, 0",
    "KilowattHour, 2.77777777777777777777777777778D-7, 2, 1, -2, 0, 0, 0, 0",
    "Kip, 2.248089236553391D-4, 1, 1, -2, 0, 0, 0, 0",
    "Knot, 1.943844492440604751, 1, 0, -1, 0, 0, 0, 0",
    "Lambda, 1D9, 3, 0, 0, 0, 0, 0, 0",
    "LandMile, 6.21371192237333969617434184363D-4, 1, 0, 0, 0, 0, 0, 0",
    "LeapYear, 3.16231532078526614045739728799D-8, 0, 0, 1, 0, 0, 0, 0",
    "LegalSubdivision, 6.17763670801152994115183271948D-6, 2, 0, 0, 0, 0, 0, 0",
    "League, 1.79985601151907847372210223182D-4, 1, 0, 0, 0, 0, 0, 0",
    "LightYear, 1.05702099772211974990883193894D-16, 1, 0, 0, 0, 0, 0, 0",
    "LinearArpent, 1.71024045809816814434292647111D-2, 1, 0, 0, 0, 0, 0, 0",
    "Link, 4.9709695378986717569394734749, 1, 0, 0, 0, 0, 0, 0",
    "Litre, 1000, 3, 0, 0, 0, 0, 0, 0",
    "LongTon, 9.84206527611060628227561613147D-4, 0, 1, 0, 0, 0, 0, 0",
    "Lumen, 1.0000000387136014987428829817324, 0, 0, 0, 0, 0, 1, 0",
    "Lux, 1, -2, 0, 0, 0, 0, 1, 0",
    "MagneticGamma, 1D9, 0, 1, -1, 0, 0, -1, 0",
    "MassGamma, 1000000000, 0, 1, 0, 0, 0, 0, 0",
    "Maxwell, 100000000, 2, 1, -1, 0, 0, -1, 0",
    "MeanCalendarMonth, 3.80517503805175038051750380517D-7, 0, 0, 1, 0, 0, 0, 0",
    "MeanSolarDay, 1.1574074074074074074074074074D-5, 0, 0, 1, 0, 0, 0, 0",
    "MeanSolarHour, 2.77777777777777777777777777778D-4, 0, 0, 1, 0, 0, 0, 0",
    "MeanSolarMinute, 1.66666666666666666666666666667D-2, 0, 0, 1, 0, 0, 0, 0",
    "MeanSolarSecond, 1, 0, 0, 1, 0, 0, 0, 0",
    "Metre, 1.0, 1, 0, 0, 0, 0, 0, 0",
    "MetricCarat, 5000.0, 0, 1, 0, 0, 0, 0, 0",
    "MetricTon, .001, 0, 1, 0, 0, 0, 0, 0",
    "MicroIn, 39370078.7401574803149606299212, 1, 0, 0, 0, 0, 0, 0",
    "Micron, 1D6, 1, 0, 0, 0, 0, 0, 0",
    "Mil, 3.93700787401574803149606299212D4, 1, 0, 0, 0, 0, 0, 0",
    "Mile, 6.21371192237333969617434184363D-4, 1, 0, 0, 0, 0, 0, 0",
    "Millennium, 3.17097919837645865043125317097D-11, 0, 0, 1, 0, 0, 0, 0",
    "Minute, 1.66666666666666666666666666667D-2, 0, 0, 1, 0, 0, 0, 0",
    "MinuteSidereal, 1.67122996007264502390443773389D-2, 0, 0, 1, 0, 0, 0, 0",
    "Mole, 1.036409049923824D-5, 0, 0, 0, 0, 0, 1, 0",
    "Month, 3.80517503805175038051750380517D-7, 0, 0, 1, 0, 0, 0, 0",
    "NauticalMile, 5.39956803455723542116630669546D-4, 1, 0, 0, 0, 0, 0, 0",
    "Newton, 1, 1, 1, -2, 0, 0, 0, 0",
    "Oersted, .012566370858485448205377728143405, -1, 0, -1, 0, 0, 1, 0",
    "Ohm, 1.0, 2, 1, -1, 0, 0, -2, 0",
    "OtherCurrency, 1.344, 0, 0, 0, 0, 0, 0, 1",
    "Ounce, 35.2739619495804129156758082152, 0, 1, 0, 0, 0, 0, 0",
    "OunceForce, 3.596941161236484, 1, 1, -2, 0, 0, 0, 0",
    "ParisFt, 3.07843292987391354405822424905, 1, 0, 0, 0, 0, 0, 0",
    "Parsec, 3.240755744239557D-17, 1, 0, 0, 0, 0, 0, 0",
    "Pascal, 1.000000, -1, 1, -2, 0, 0, 0, 0",
    "PascalSecond, 1.000000, -1, 1, -1, 0, 0, 0, 0",
    "Peck, 109.9846241495439, 3, 0, 0, 0, 0, 0, 0",
    "Pennyweight, 643.0148652176541, 0, 1, 0, 0, 0, 0, 0",
    "Petrograd, 0.21402826885375020332685541106269, 3, 0, 0, 0, 0, 0, 0",
    "Perch, .198838781515946870277578938996, 1, 0, 0, 0, 0, 0, 0",
    "Phot, .0001, -2, 0, 0, 0, 0, 1, 0",
    "PhysicalFaraday, 1.0360343093121871823907320514826D-5, 0, 0, 0, 0, 0, 1, 0",
    "Pica, 237.1062790959043, 1, 0, 0, 0, 0, 0, 0",
    "Pint, 1759.75476057656605, 3, 0, 0, 0, 0, 0, 0",
    "Point, 2845.275619003937, 1, 0, 0, 0, 0, 0, 0",
    "Poise, 10.0, -1, 1, -1, 0, 0, 0, 0",
    "Pole, .198838781515946870277578938996, 1, 0, 0, 0, 0, 0, 0",
    "Pound, 2.20462262184877580722973801345, 0, 1, 0, 0, 0, 0, 0",
    "Poundal, 7.233011464323171, 1, 1, -2, 0, 0, 0, 0",
    "PoundForce, .224808943099710482910039413403, 1, 1, -2, 0, 0, 0, 0",
    "PoundsPerSquareInch, .145037743897283109469992923608D-3, -1, 1, -2, 0, 0, 0, 0",
    "PSI, .145037743897283109469992923608D-3, -1, 1, -2, 0, 0, 0, 0",
    "Quarter, .0787365616373425465608657242425, 0, 1, 0, 0, 0, 0, 0",
    "Quart, 879.877380288283025, 3, 0, 0, 0, 0, 0, 0",
    "Radian, 1.0, 0, 0, 0, 1, 0, 0, 0",
    "Ramden'sChain, .0328083989501312335958005249343, 1, 0, 0, 0, 0, 0, 0",
    // A ton of refrigeration is a power, 12000 BritishThermalUnit per Hour:
    // its factor is BritishThermalUnit / (12000 * Hour) of the rows above,
    // written to full double precision (about 3516.87 watts).
    "RefrigerationTon, 2.8434401834966734D-4, 2, 1, -3, 0, 0, 0, 0",
    "Roentgen, 3875.96899224806201550387596899, 0, -1, 0, 0, 0, 1, 0",
    "Rod, .198838781515946870277578938996, 1, 0, 0, 0, 0, 0, 0",
    "Rood, 9.8842147858297137157577020514826D-4, 2, 0, 0, 0, 0, 0, 0",
    "Scruple, 771.61684593898054, 0, 1, 0, 0, 0, 0, 0",
    "Second, 1, 0, 0, 1, 0, 0, 0, 0",
    "Section, 3.86102174990772158017720545423D-7, 2, 0, 0, 0, 0, 0, 0",
    "ShortTon, 1.10231131092438790361486900672D-3, 0, 1, 0, 0, 0, 0, 0",
    "SiderealDay, 1.16057629112081378681072358566D-5, 0, 0, 1, 0, 0, 0, 0",
    "SiderealHour, 2.7853834219549492085333006515D-4, 0, 0, 1, 0, 0, 0, 0",
    "SiderealMinute, 1.67122996007264502390443773389D-2, 0, 0, 1, 0, 0, 0, 0",
    "SiderealSecond, 1.0027378754952522367071050797, 0, 0, 1, 0, 0, 0, 0",
    "SiderealYear, 3.16875355494539445436440349006D-8, 0, 0, 1, 0, 0, 0, 0",
    "Siemens, 1.0, -2, -1, 1, 0, 0, 2, 0",
    "Slug, 6.852177964766101D-2, 0, 1, 0, 0, 0, 0, 0",
    "Sphere, 7.957747154594775D-2, 0, 0, 0, 0, 1, 0, 0",
    "SquareArpent, 2.92492262460866898272209398936D-4, 2, 0, 0, 0, 0, 0, 0",
    "SquareFt, 10.7639104167097223083335055559, 2, 0, 0, 0, 0, 0, 0",
    "SquareFrenchArpent, 2.9249225041782517972186326923268D-4, 2, 0, 0, 0, 0, 0, 0",
    "SquareFrenchFt, 9.47674891353753582298836992311, 2, 0, 0, 0, 0, 0, 0",
    "SquareFrenchPerch, 2.9249225041782517972186326923268D-2, 2, 0, 0, 0, 0, 0, 0",
    "SquareIn, 1550.00310000620001240002480004, 2, 0, 0, 0, 0, 0, 0",
    "SquareMetre, 1.0, 2, 0, 0, 0, 0, 0, 0",
    "SquareMile, 3.86102174990772158017720545423D-7, 2, 0, 0, 0, 0, 0, 0",
    "SquarePerch, 3.95368610347464547597190286717D-2, 2, 0, 0, 0, 0, 0, 0",
    "SquareYard, 1.19598998908539535960668194822, 2, 0, 0, 0, 0, 0, 0",
    "StatAmpere, 2997925435.5985657924716096461248, 0, 0, -1, 0, 0, 1, 0",
    "StatCoulomb, 2997925435.5985657924716096461248, 0, 0, 0, 0, 0, 1, 0",
    "StatFarad, 898755224014.73958567384172920505, -2, -1, 2, 0, 0, 2, 0",
    "StatHenry, .0000000000011126497821320461607240412686254, 2, 1, 0, 0, 0, -2, 0",
    "Statmho, 898755224014.73958567384172920505, -2, -1, 1, 0, 0, 2, 0",
    "StatOhm, .0000000000011126497821320461607240412686254, 2, 1, -1, 0, 0, -2, 0",
    "StatuteMile, 6.21371192237333969617434184363D-4, 1, 0, 0, 0, 0, 0, 0",
    "StatVolt, .00333564048466856242234211996631, 2, 1, -2, 0, 0, -1, 0",
    "Steradian, 1, 0, 0, 0, 0, 1, 0, 0",
    "Stere, 1.0000, 3, 0, 0, 0, 0, 0, 0",
    "Stilb, 1D-4, -2, 0, 0, 0, 0, 1, 0",
    "Stokes, 10000.0, 2, 0, -1, 0, 0, 0, 0",
    "StoneUK, 0.1574730444177697, 0, 1, 0, 0, 0, 0, 0",
    "Tablespoon, 70372.9767769176636171710063335, 3, 0, 0, 0, 0, 0, 0",
    "Teaspoon, 210970.464135021097046413502109, 3, 0, 0, 0, 0, 0, 0",
    "Tesla, 1, 0, 1, -1, 0, 0, -1, 0",
    "Tex, 1000000.0, -1, 1, 0, 0, 0, 0, 0",
    "Therm, 9.478133944988911D-9, 2, 1, -2, 0, 0, 0, 0",
    "Ton, 1.10231131092438790361486900672D-3, 0, 1, 0, 0, 0, 0, 0",
    "Tonne, 1.0D-3, 0, 1, 0, 0, 0, 0, 0",
    "TonRegister, 0.35314662471284765078036575395921, 3, 0, 0, 0, 0, 0, 0",
    "Torr, 7.500637554192106D-3, -1, 1, -2, 0, 0, 0, 0",
    "Township, 1.07250601863565007860932863589D-8, 2, 0, 0, 0, 0, 0, 0",
    "TropicalYear, 3.1688760598702091743398359726373D-8, 0, 0, 1, 0, 0, 0, 0",
    "TroyCarat, 5000.0, 0, 1, 0, 0, 0, 0, 0",
    "TroyGrain, 15432.35835294143065, 0, 1, 0, 0, 0, 0, 0",
    "TroyOunce, 32.1507465686279805221003460294, 0, 1, 0, 0, 0, 0, 0",
    "TroyPennyweight, 643.0148652176541, 0, 1, 0, 0, 0, 0, 0",
    "TroyPound, 2.679228880718998, 0, 1, 0, 0, 0, 0, 0",
    "UkApFluidOunce, 35195.058050728748871998389474143, 3, 0, 0, 0, 0, 0, 0",
    "UkBarrel, 6.110265857667467, 3, 0, 0, 0, 0, 0, 0",
    "UkBushel, 27.496140916622352053, 3, 0, 0, 0, 0, 0, 0",
    "UkCup, 4399.38225634109360899979868426, 3, 0, 0, 0, 0, 0, 0",
    "UkDryBushel, 27.496140916622352053, 3, 0, 0, 0, 0, 0, 0",
    "UkFluidDrachm, 281560.543682147428, 3, 0, 0, 0, 0, 0, 0",
    "UkFluidOunce, 35195.0580507287488719983894741435986, 3, 0, 0, 0, 0, 0, 0",
    "UkGallon, 219.969151526189967, 3, 0, 0, 0, 0, 0, 0",
    "UkGill, 7039.031429275332, 3, 0, 0, 0, 0, 0, 0",
    "UKKnot, 1.9426067624299852146, 1, 0, -1, 0, 0, 0, 0",
    "UkHundredweight, .0196841307227058121, 0, 1, 0, 0, 0, 0, 0",
    "UkLeague, 1.7987060827922825436294147442D-4, 1, 0, 0, 0, 0, 0, 0",
    "UkMinim, 16893632.620928846, 3, 0, 0, 0, 0, 0, 0",
    "UkNauticalMile, 5.39611824837684763088824423262D-4, 1, 0, 0, 0, 0, 0, 0",
    "UkPeck, 109.984575763095, 3, 0, 0, 0, 0, 0, 0",
    "UkPint, 1759.75166384519817, 3, 0, 0, 0, 0, 0, 0",
    "UkQuart, 879.876606104759868, 3, 0, 0, 0, 0, 0, 0",
    "UkQuarter, .0787365616373425465608657242425, 0, 1, 0, 0, 0, 0, 0",
    "UkStone, 0.1574730488813666, 0, 1, 0, 0, 0, 0, 0",
    "UkTablespoon, 56179.77528089888, 3, 0, 0, 0, 0, 0, 0",
    "UkTeaspoon, 281690.1408450704, 3, 0, 0, 0, 0, 0, 0",
    "UnifiedAtomicMass, 6.0225000602250006022500060225D+26, 0, 1, 0, 0, 0, 0, 0",
    "Unit, 6.24D18, 0, 0, 0, 0, 0, 1, 0",
    "UnitPole, 7957747.5436422769662201574519928, 2, 1, -1, 0, 0, -1, 0",
    "UsFluidDram, 270512.1959070964, 3, 0, 0, 0, 0, 0, 0",
    "UsBarrel, 6.28981056977507, 3, 0, 0, 0, 0, 0, 0",
    "UsBushel, 28.37759339278818, 3, 0, 0, 0, 0, 0, 0",
    "UsCent, 100.0, 0, 0, 0, 0, 0, 0, 1",
    "UsCup, 4226.75348981901886907292925006, 3, 0, 0, 0, 0, 0, 0",
    "UsDollar, 1.0, 0, 0, 0, 0, 0, 0, 1",
    "Us$, 1.0, 0, 0, 0, 0, 0, 0, 1",
    "UsDryBarrel, 8.648499052989353698, 3, 0, 0, 0, 0, 0, 0",
    "UsDryBushel, 28.37759339278818, 3, 0, 0, 0, 0, 0, 0",
    "UsDryPeck, 113.510367128850612184111999317, 3, 0, 0, 0, 0, 0, 0",
    "UsDryPint, 1816.167523292348, 3, 0, 0, 0, 0, 0, 0",
    "UsDryQuart, 908.082937030804897, 3, 0, 0, 0, 0, 0, 0",
    "UsFluidOunce, 33814.0222016106971335515239472595932, 3, 0, 0, 0, 0, 0, 0",
    "UsGallon, 264.172037284184654, 3, 0, 0, 0, 0, 0, 0",
    "UsGill, 8453.514125822104, 3, 0, 0, 0, 0, 0, 0",
    "UsHogshead, 4.193206941018804, 3, 0, 0, 0, 0, 0, 0",
    "UsLeague, 2.07123730745777989872478061454D-4, 1, 0, 0, 0, 0, 0, 0",
    "UsMinim, 16230736.14503785819, 3, 0, 0, 0, 0, 0, 0",
    "UsNauticalMile, 5.39956803455723542116630669546D-4, 1, 0, 0, 0, 0, 0, 0",
    "UsPeck, 113.51036712885061218411199931712, 3, 0, 0, 0, 0, 0, 0",
    "UsPint, 2113.3785314555261, 3, 0, 0, 0, 0, 0, 0",
    "UsQuart, 1056.688149136738617, 3, 0, 0, 0, 0, 0, 0",
    "UsSurveyAcre, 2.47104369225325331434912832698D-4, 2, 0, 0, 0, 0, 0, 0",
    "UsSurveyAcreFt, 8.10708486253221552847248739145D-4, 3, 0, 0, 0, 0, 0, 0",
    "UsSurveyFt, 3.2808334366795865887403108786531, 1, 0, 0, 0, 0, 0, 0",
    "UsSurveyMile, .000621369949494949494949494949495, 1, 0, 0, 0, 0, 0, 0",
    "UsTablespoon, 67567.56756756757, 3, 0, 0, 0, 0, 0, 0",
    "UsTeaspoon, 202839.7565922921, 3, 0, 0, 0, 0, 0, 0",
    "Volt, 1, 2, 1, -2, 0, 0, -1, 0",
    "Watt, 1, 2, 1, -3, 0, 0, 0, 0",
    "WattHour, .000277777777777777777777777778, 2, 1, -2, 0, 0, 0, 0",
    "WattSecond, 1, 2, 1, -2, 0, 0, 0, 0",
    "Weber, 1, 2, 1, -1, 0, 0, -1, 0",
    "Week, 1.65343915343915343915343915342D-6, 0, 0, 1, 0, 0, 0, 0",
    "Xunit, 9980039920159.681, 1, 0, 0, 0, 0, 0, 0",
    "Yard, 1.09361329833770778652668416447, 1, 0, 0, 0, 0, 0, 0",
};

// The fields of one record in order, without the blanks around them. A
// record read past its last field, or a field that is not what its place
// asks for, stops the compilation.
class FieldReader {
 public:
  constexpr explicit FieldReader(std::string_view record) : rest_(record) {}

  constexpr std::string_view text() {
    if (done_) throw std::logic_error("a catalogue record has too few fields");
    const std::size_t comma = rest_.find(',');
    std::string_view f = rest_.substr(0, comma);
    if (comma == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(comma + 1);
    }
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
    return f;
  }
  constexpr double number() { return nearestDouble(scanDecimal(text())); }
  constexpr std::int16_t integer() {
    const double v = number();
    if (v != static_cast<double>(static_cast<std::int16_t>(v))) throw std::logic_error("not a 16-bit whole number");
    return static_cast<std::int16_t>(v);
  }
  constexpr bool done() const { return done_; }

 private:
  std::string_view rest_;
  bool done_ = false;
};

constexpr std::size_t kFirstPrefix = 1;
constexpr std::size_t kNamesRecord = kFirstPrefix + kPrefixCount;
constexpr std::size_t kFirstUnit = kNamesRecord + 1;
static_assert(kFirstUnit + kUnitCount == kCatalogueRecordCount);
static_assert(2 * kUnitCount <= 1024, "twice as many name slots as units keep the ways short");

constexpr RecordPrefix readPrefix(std::string_view record) {
  FieldReader fields(record);
  RecordPrefix p;
  p.spelling = fields.text();
  p.value = fields.number();
  p.length = fields.integer();
  if (!fields.done()) throw std::logic_error("a prefix record has more than three fields");
  return p;
}

constexpr RecordUnit readUnit(std::string_view record) {
  FieldReader fields(record);
  RecordUnit u;
  u.name = fields.text();
  u.factor = fields.number();
  for (std::int16_t& e : u.exponents) e = fields.integer();
  if (!fields.done()) throw std::logic_error("a unit record has more than nine fields");
  return u;
}

// Each record is a constant expression of its own: no compiler's limit on
// the work of one is neared.
template <std::size_t I>
constexpr RecordPrefix kPrefix = readPrefix(kRecords[kFirstPrefix + I]);
template <std::size_t I>
constexpr RecordUnit kUnit = readUnit(kRecords[kFirstUnit + I]);

template <std::size_t... I>
constexpr std::array<RecordPrefix, kPrefixCount> readPrefixes(std::index_sequence<I...>) {
  return {kPrefix<I>...};
}
template <std::size_t... I>
constexpr std::array<RecordUnit, kUnitCount> readUnits(std::index_sequence<I...>) {
  return {kUnit<I>...};
}

constexpr CatalogueRecordValues readRecords() {
  CatalogueRecordValues v;
  FieldReader bounds(kRecords[0]);
  v.lastDimension = bounds.integer();
  v.lastPrefix = bounds.integer();
  v.lastUnit = bounds.integer();
  if (v.lastDimension != kDimensionCount - 1 || v.lastPrefix != kPrefixCount - 1 || v.lastUnit != kUnitCount - 1) {
    throw std::logic_error("the bounds record does not fit the tables");
  }
  v.prefixes = readPrefixes(std::make_index_sequence<kPrefixCount>());
  FieldReader names(kRecords[kNamesRecord]);
  for (std::string_view& name : v.dimensionNames) name = names.text();
  if (!names.done()) throw std::logic_error("more than seven dimension names");
  v.units = readUnits(std::make_index_sequence<kUnitCount>());
  for (std::size_t i = 0; i < v.units.size(); ++i) v.unitNameSlots.add(v.units[i].name, static_cast<std::int16_t>(i));
  return v;
}

}  // namespace

extern const std::array<std::string_view, kCatalogueRecordCount> catalogueRecords = kRecords;

constinit const CatalogueRecordValues catalogueRecordValues = readRecords();

}  // namespace zx
